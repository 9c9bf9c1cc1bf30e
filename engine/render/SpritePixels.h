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
    // The picture's own size in picture pixels: what layouts, borders and PixelAt speak in.
    int width = 0, height = 0;
    // A picture read from a file is rasterised when it is first drawn (or read), not when it
    // is loaded: a run that draws nothing keeps sizes only, and pixels that no scene holds can
    // be let go and made again (Release). Empty for pictures made from pixels.
    std::string source, maskSource;
    float rasterScale = 1;
    bool bRasterFailed = false;  // said once; the picture then draws nothing

    SDL_Surface* base = nullptr;   // ARGB8888, width x height once made
    SDL_Surface* mask = nullptr;   // ARGB8888, same size, or none
    int rasterW = 0, rasterH = 0;  // size of the pixels the surfaces and textures were made at
    // The share of the picture's own size its pixels are made at (a window draws a picture
    // at the size it is shown, see FitToScreen); 1 everywhere else.
    float rasterFactor = 1;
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
        int w = 0, h = 0;
        int generation = -1;
    };
    std::vector<Tinted> tinted;

    SpritePixels() = default;
    SpritePixels(const SpritePixels&) = delete;
    SpritePixels& operator=(const SpritePixels&) = delete;
    ~SpritePixels();
    // Whether a recolour mask goes with the picture (made or still to be made).
    bool HasMask() const { return mask || !maskSource.empty(); }
    // Makes the surfaces when they are not there yet; false when the picture has none.
    bool Require();
    // Drops the surfaces, tints and textures of a picture that can make them again.
    void Release();
    // A window draws from textures alone: once they are made, the surfaces they came from go
    // (when the picture can make them again), so a picture is not held twice.
    void KeepTexturesOnly();
    // The whole picture is about to be shown at screenW x screenH pixels: pixels made at a
    // smaller share of its size than that are made again larger (in quarter steps, never
    // above its own size). Small pictures are always made whole.
    void FitToScreen(float screenW, float screenH);
    // The texture for this renderer generation, made on first use; nullptr when none.
    SDL_Texture* Texture(SDL_Renderer* renderer, int generation, bool wantMask);
    // The picture composed with the mask in this tint (RGBA bytes); cached, a few tints kept.
    Tinted& Composed(std::uint32_t tint);
    SDL_Texture* ComposedTexture(Tinted& t, SDL_Renderer* renderer, int generation);

private:
    void DropAll();
    void Compose(Tinted& t);  // lays the mask in t's tint over t's copy of the picture
};

// Generation of the live renderer; textures of other generations are stale.
int CurrentRendererGeneration();

}  // namespace Engine
