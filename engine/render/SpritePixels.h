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

struct SpritePixels {
    SDL_Surface* base = nullptr;  // ARGB8888
    SDL_Surface* mask = nullptr;  // ARGB8888, same size, or none
    // Textures belong to the renderer of one generation; a newer generation remakes them
    // (the old renderer destroyed its textures with itself).
    int generation = -1;
    SDL_Texture* baseTexture = nullptr;
    SDL_Texture* maskTexture = nullptr;

    // The picture with its recolour mask laid over it in one tint, made once per tint.
    struct Tinted {
        std::uint32_t tint = 0;  // RGBA bytes
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        int generation = -1;
    };
    std::vector<Tinted> tinted;

    SpritePixels() = default;
    SpritePixels(const SpritePixels&) = delete;
    SpritePixels& operator=(const SpritePixels&) = delete;
    ~SpritePixels();
    // The texture for this renderer generation, made on first use; nullptr when none.
    SDL_Texture* Texture(SDL_Renderer* renderer, int generation, bool wantMask);
    // The picture composed with the mask in this tint (RGBA bytes); cached, a few tints kept.
    Tinted& Composed(std::uint32_t tint);
    SDL_Texture* ComposedTexture(Tinted& t, SDL_Renderer* renderer, int generation);
};

// Generation of the live renderer; textures of other generations are stale.
int CurrentRendererGeneration();

}  // namespace Engine
