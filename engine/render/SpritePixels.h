// Rendering internals of a Sprite: the pixels it was made from and the textures made from
// them for the current renderer. Only the render and UI modules include this.
#pragma once
#include <SDL.h>

namespace Engine {

struct SpritePixels {
    SDL_Surface* base = nullptr;  // ARGB8888
    SDL_Surface* mask = nullptr;  // ARGB8888, same size, or none
    // Textures belong to the renderer of one generation; a newer generation remakes them
    // (the old renderer destroyed its textures with itself).
    int generation = -1;
    SDL_Texture* baseTexture = nullptr;
    SDL_Texture* maskTexture = nullptr;

    SpritePixels() = default;
    SpritePixels(const SpritePixels&) = delete;
    SpritePixels& operator=(const SpritePixels&) = delete;
    ~SpritePixels();
    // The texture for this renderer generation, made on first use; nullptr when none.
    SDL_Texture* Texture(SDL_Renderer* renderer, int generation, bool wantMask);
};

// Generation of the live renderer; textures of other generations are stale.
int CurrentRendererGeneration();

}  // namespace Engine
