// The SVG loader: the input is a picture file, loaded as the game loads art, at its own size
// and at a raster scale.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KordanFuzz::Init();
    KordanFuzz::Fresh();
    KordanFuzz::PutInScratch("fuzz/input.svg", data, size);
    (void)Engine::Sprites::LoadFile("fuzz/input.svg");
    Engine::SpriteImport twice;
    twice.rasterScale = 2;
    (void)Engine::Sprites::LoadFile("fuzz/input.svg", twice);
    return 0;
}
