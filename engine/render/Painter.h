// Painter: the drawing primitives of one frame on the current render target, used by the
// renderers and the UI. Coordinates are screen pixels with (0, 0) at the lower-left corner
// and y up; a drawing is given as a rectangle in some local space plus the affine map from
// that space to the screen, so rotation, scale and mirroring come for free. Texture
// coordinates (uv) run 0..1 from the picture's lower-left corner.
//
// On a software target (the off-screen one, or a window drawn in software), pictures (scaled,
// turned or mirrored alike) and translucent rectangles are drawn straight into its pixels,
// nearest-sampled; elsewhere
// axis-aligned pictures are SDL copies and anything turned goes through SDL triangles.
// A sprite with a recolour mask is drawn in one pass from the picture composed with its
// tint (made once per tint). On either kind of target, a picture drawn at half its size or
// less is sampled from a copy halved as often as that allows (made once); through SDL, small
// pictures share atlas pages
// (see TextureAtlas) and a picture with no translucent pixel is drawn without blending unless
// faded. Whatever lies wholly outside the screen or the current clip rectangle is skipped
// before any drawing. An opaque full-screen picture waits for the next draw, and the rows that
// draw hides from edge to edge are not written under it (through SDL, where the driver shades
// every pixel of a copy, they are left out by a clip rectangle; not with SDL's own software
// renderer, whose clipped scaled copies sample differently).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

class Sprite;
class Material;
struct SizedTextures;
struct SpritePixels;
class TextTextureCache;

struct Vertex2D {
    Vec2 position;  // screen pixels, y up
    Vec2 uv;
    Color color;
};

struct PainterStats {
    int drawCalls = 0;
    int culled = 0;
    float drawnArea = 0;  // screen pixels covered by the draws, overlaps counted again
};

class Painter {
public:
    // target: the software surface behind renderer, when there is one (ARGB or XRGB);
    // pictures and translucent rectangles are then drawn straight into it (much faster than
    // SDL's generic software paths for scaled, turned and blended copies). fitPictures: the
    // target is a window, whose pictures are made at the size they are shown.
    Painter(SDL_Renderer* renderer, int width, int height, int generation, TextTextureCache* texts,
            SDL_Surface* target = nullptr, bool fitPictures = false);
    ~Painter() { Finish(); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Renderer* Sdl() const { return renderer_; }

    // The frame's ground, laid when something is first drawn over it, and not at all when that
    // first draw is opaque and covers the whole screen (a full-screen background).
    void Clear(Color c);
    // Lays a ground nothing was drawn over (and whatever is held back); the frame is then complete.
    void Finish() {
        LayGround(false);
        LayHeld();
    }
    void FillScreenRect(Rect screen, Color c);

    // A plain rectangle.
    void DrawRect(const Affine2D& toScreen, Rect local, Color color);
    // The picture (or its recolour mask) over local, multiplied by color.
    void DrawSprite(const Sprite& sprite, const Affine2D& toScreen, Rect local, Color color, Rect uv = {0, 0, 1, 1},
                    bool mask = false);
    // The picture with its recolour mask in the material's tint laid over it, times color.
    void DrawRecolored(const Sprite& sprite, const Affine2D& toScreen, Rect local, Color color,
                       const Material* material, Rect uv = {0, 0, 1, 1});
    // Nine-slice: the border (picture pixels, scaled by borderScale into local units) keeps its size.
    void DrawSliced(const Sprite& sprite, const Affine2D& toScreen, Rect local, Color color, const Material* material,
                    float borderScale);
    // Triangles in screen space; sprite may be null for plain colour.
    void DrawGeometry(const Sprite* sprite, bool mask, const std::vector<Vertex2D>& vertices,
                      const std::vector<int>& indices);
    // Text laid out by Fonts::Layout, placed in local by anchor. clipToRect cuts off what
    // falls outside local vertically (lines that overflow the box). The layout's pixels are
    // drawn pixelsPerTexel screen pixels wide (1: as laid out, the crisp case).
    void DrawText(const std::string& utf8, const TextStyle& style, const Affine2D& toScreen, Rect local,
                  TextAnchor anchor, Color color, bool clipToRect, float pixelsPerTexel = 1);

    // Clip rectangles (screen, y up) nest by intersection.
    void PushClip(Rect screen);
    void PopClip();
    Rect CurrentClip() const;
    // Whether a screen-space box can show at all.
    bool Visible(Rect screenBounds) const;
    static Rect BoundsOf(const Affine2D& toScreen, Rect local);

    PainterStats stats;

private:
    // opaque: the texture covers every pixel it is drawn on, so it needs no blending unless faded.
    // counted: the copy counts as a draw in the stats.
    bool CopyAxisAligned(void* texture, int texW, int texH, bool opaque, const Affine2D& m, Rect local, Rect uv,
                         Color color, bool counted = true);
    void Quad(void* texture, int texW, int texH, bool opaque, const Affine2D& m, Rect local, Rect uv, Color color);
    // A picture: straight into the target surface when there is one, else through SDL from
    // the texture of textures closest to its drawn size. source gives the picture's pixels,
    // asked for only when they are to be drawn or something is to be made of them.
    void Picture(SizedTextures& textures, const std::function<SDL_Surface*()>& source, const Affine2D& m, Rect local,
                 Rect uv, Color color);
    void Flush();
    // The pending ground goes down now, unless covered: what is drawn next hides all of it.
    void LayGround(bool covered);
    // An opaque picture over the whole screen (a background) is held back until the next draw,
    // so that rows the next draw hides from edge to edge (an opaque band of ground, say) are not
    // written twice. LayHeld draws it, but for rows [hiddenFrom, hiddenTo) (SDL pixels, y down).
    void LayHeld(int hiddenFrom = 0, int hiddenTo = 0);
    // The held copy goes down before pixels whose textures it may be are made again.
    void LayHeldBefore(const SpritePixels& remade);
    // The rows [from, to) (SDL pixels, y down) that an opaque copy over local under m surely
    // covers from edge to edge of the screen; from == to when there are none.
    void CopyHides(const Affine2D& m, Rect local, int& from, int& to) const;
    // Whether a draw over local under m would cover every pixel of the screen.
    bool CoversScreen(const Affine2D& m, Rect local) const;
    void ApplyClip();
    // One more draw covering screenBounds (cut to the clip).
    void Counted(Rect screenBounds);

    SDL_Renderer* renderer_;
    int width_, height_, generation_;
    TextTextureCache* texts_;
    SDL_Surface* target_;
    bool fitPictures_;
    bool sdlPending_ = false;  // SDL drew since the last flush
    bool groundPending_ = false;
    Color ground_{};
    std::vector<Rect> clips_;
    struct Held {
        SDL_Surface* pixels = nullptr;  // a reference is kept while held
        Affine2D m;
        Rect local, uv;
        unsigned char r = 255, g = 255, b = 255;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its clip box, SDL pixels, y down, end exclusive
    } held_;
    // The same through SDL: the texture copy waiting.
    struct HeldCopy {
        void* texture = nullptr;               // SDL_Texture
        const SizedTextures* owner = nullptr;  // whose texture it is
        int texW = 0, texH = 0;
        Affine2D m;
        Rect local, uv;
        Color color;
    } heldCopy_;
    bool holdsCopies_ = false;  // SDL clips copies by the pixel (not its own software renderer)
};

// Texts drawn recently, kept as textures for the live renderer (least recently used go first).
class TextTextureCache {
public:
    explicit TextTextureCache(std::size_t capacity = 512) : capacity_(capacity) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;
    struct Entry {
        void* texture = nullptr;  // SDL_Texture
        int width = 0, height = 0;
        long lastUse = 0;
    };
    // The texture of a text, made on first use; nullptr texture when nothing draws.
    const Entry& Get(SDL_Renderer* renderer, const std::string& utf8, const TextStyle& style);
    void Clear();
    std::size_t Size() const { return entries_.size(); }

private:
    std::size_t capacity_;
    long clock_ = 0;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace Engine
