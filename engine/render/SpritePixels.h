// Rendering internals of a Sprite: the pixels it was made from and the textures made from
// them for the current renderer. Only the render and UI modules include this.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// The size an SVG text gives itself in its <svg> element's width and height (plain numbers or
// px), in whole pixels as SDL_image rasterises it; false when the element does not say so.
bool SvgNaturalSize(const std::string& svgText, int& width, int& height);

// Pages of small pictures packed together for the live renderer: the pictures of a frame that
// share a page go out to the driver as one batch of triangles. A picture too large for a page,
// or finding no room, keeps a texture of its own. A page whose pictures are all gone is reused.
class TextureAtlas {
public:
    static constexpr int PageSide = 1024;
    static constexpr int LargestSide = 256;  // pictures up to this size are packed
    static constexpr int MostPages = 6;
    struct Slot {
        int page = -1;
        SDL_Rect rect{0, 0, 0, 0};  // the picture inside the page, texels from the top-left
    };
    // Copies s into a page of renderer (generation gen); false when it is not packed.
    static bool Place(SDL_Renderer* renderer, int gen, SDL_Surface* s, Slot& out);
    // The page texture of a slot placed for generation gen, or nullptr.
    static SDL_Texture* PageTexture(int gen, const Slot& slot);
    // The slot's picture is gone (its page is emptied once none is left).
    static void Free(int gen, const Slot& slot);
};

// The textures of one picture for the live renderer: the picture itself (level 0) and copies
// halved level times, box-filtered once when something first draws that small, so a picture
// drawn at a fraction of its size is sampled from a texture of about its drawn size rather
// than from the full one on every frame. Small ones live in the atlas.
struct SizedTextures {
    struct Level {
        SDL_Surface* surface = nullptr;  // owned; none at level 0, which is the source itself
        SDL_Texture* texture = nullptr;  // a texture of its own, when not packed
        TextureAtlas::Slot slot;
        bool made = false;
    };
    struct Pick {
        SDL_Texture* texture = nullptr;
        int width = 1, height = 1;  // of the texture
        SDL_Rect part{0, 0, 1, 1};  // where the picture lies in it, texels from the top-left
        bool packed = false;        // in an atlas page shared with other pictures
        bool opaque = false;        // every pixel fully covers: drawn without blending when not faded
    };
    std::vector<Level> levels;
    // Textures belong to the renderer of one generation; a newer generation remakes them
    // (the old renderer destroyed its textures with itself).
    int generation = -1;
    int opaque = -1;  // unknown until first asked

    // The texture of source at level (or the smallest level source can halve to).
    Pick Get(SDL_Surface* source, SDL_Renderer* renderer, int generation, int level);
    // Whether every pixel of source (the picture these textures are of) is opaque; found once.
    bool Opaque(const SDL_Surface* source);
    // Frees the copies and the live renderer's textures.
    void Release();
};

struct SpritePixels {
    SDL_Surface* base = nullptr;  // ARGB8888
    SDL_Surface* mask = nullptr;  // ARGB8888, same size, or none
    SizedTextures baseTextures, maskTextures;

    // The picture with its recolour mask laid over it in one tint, made once per tint.
    struct Tinted {
        std::uint32_t tint = 0;  // RGBA bytes
        SDL_Surface* surface = nullptr;
        SizedTextures textures;
    };
    std::vector<Tinted> tinted;

    SpritePixels() = default;
    SpritePixels(const SpritePixels&) = delete;
    SpritePixels& operator=(const SpritePixels&) = delete;
    ~SpritePixels();
    // The full-size texture for this renderer generation, made on first use; no texture when none.
    SizedTextures::Pick Texture(SDL_Renderer* renderer, int generation, bool wantMask);
    // The picture composed with the mask in this tint (RGBA bytes); cached, a few tints kept.
    Tinted& Composed(std::uint32_t tint);
};

// Generation of the live renderer; textures of other generations are stale.
int CurrentRendererGeneration();

}  // namespace Engine
