// Rendering internals of a Sprite: the pixels it was made from and the textures made from
// them for the current renderer. Only the render and UI modules include this.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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
// than from the full one on every frame. Small ones live in the atlas. The picture's pixels
// are asked for only when a level must be made; the halved copies' surfaces can go once their
// textures are made (DropSurfaces) and are halved again when needed.
struct SizedTextures {
    struct Level {
        SDL_Surface* surface = nullptr;  // owned; none at level 0, which is the source itself
        SDL_Texture* texture = nullptr;  // a texture of its own, when not packed
        TextureAtlas::Slot slot;
        int width = 0, height = 0;  // of this level's pixels
        bool made = false;
    };
    struct Pick {
        SDL_Texture* texture = nullptr;
        int width = 1, height = 1;  // of the texture
        SDL_Rect part{0, 0, 1, 1};  // where the picture lies in it, texels from the top-left
        bool packed = false;        // in an atlas page shared with other pictures
        bool opaque = false;        // every pixel fully covers: drawn without blending when not faded
    };
    // The picture these textures are of, made when asked for; nullptr when there is none.
    using Source = std::function<SDL_Surface*()>;
    std::vector<Level> levels;
    // Textures belong to the renderer of one generation; a newer generation remakes them
    // (the old renderer destroyed its textures with itself).
    int generation = -1;
    int opaque = -1;  // unknown until first asked

    // The texture of source at level (or the smallest level source can halve to).
    Pick Get(const Source& source, SDL_Renderer* renderer, int generation, int level);
    // The pixels of source at level (or the smallest level source halves to), for drawing
    // straight into a software target: halved copies are made once and kept with the picture.
    SDL_Surface* Pixels(const Source& source, int level);
    // Whether every pixel of source (the picture these textures are of) is opaque; found once.
    bool Opaque(const SDL_Surface* source);
    // Whether some level has its texture for renderer generation gen.
    bool HasTexture(int gen) const;
    // Frees the halved copies' surfaces; their textures stay.
    void DropSurfaces();
    // Frees the copies and the live renderer's textures.
    void Release();

private:
    SDL_Surface* SurfaceAt(std::size_t level, const Source& source);
    // Halves the last copy while fewer than level + 1 are kept and there is something left to halve.
    void HalveUpTo(int level, const Source& source);
};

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
    SizedTextures baseTextures, maskTextures;

    // The picture with its recolour mask laid over it in one tint, made once per tint.
    struct Tinted {
        std::uint32_t tint = 0;  // RGBA bytes
        SDL_Surface* surface = nullptr;
        SizedTextures textures;
        int w = 0, h = 0;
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
    // The picture (or its mask), made when not there; nullptr when there is none.
    SDL_Surface* Surface(bool wantMask);
    // The full-size texture for this renderer generation, made on first use; no texture when none.
    SizedTextures::Pick Texture(SDL_Renderer* renderer, int generation, bool wantMask);
    // The picture composed with the mask in this tint (RGBA bytes); cached, a few tints kept.
    Tinted& Composed(std::uint32_t tint);
    // t's composed picture, made again when its surface went; nullptr when there is none.
    SDL_Surface* ComposedSurface(Tinted& t);

private:
    void DropAll();
    void Compose(Tinted& t);  // lays the mask in t's tint over t's copy of the picture
};

// Generation of the live renderer; textures of other generations are stale.
int CurrentRendererGeneration();

}  // namespace Engine
