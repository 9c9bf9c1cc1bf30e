// The part template builder: the input is a template file, built into objects, woken and
// destroyed. Includes of shipped templates resolve as in the game.
#include <cstdint>

#include "FuzzSupport.h"
#include "content/templates/TemplateBuilder.h"
#include "engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KordanFuzz::Init();
    KordanFuzz::Fresh();
    KordanFuzz::PutInScratch("fuzz/input.json", data, size);
    Kordan::Content::TemplateBuilder::ClearCache();
    if (auto* g = Kordan::Content::TemplateBuilder::Build("fuzz/input.json")) {
        Engine::Runtime::Get().Frame(1.0 / 60);
        Engine::GameObject::DestroyImmediate(g);
    }
    Engine::Runtime::Get().Reset();
    return 0;
}
