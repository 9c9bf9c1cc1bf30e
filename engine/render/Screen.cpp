/*
 * Holds the one render target and draws whole frames into it. The target is either an off-screen
 * surface with a software renderer owned here, or the application's renderer, borrowed; setting up
 * one releases the other. Headless frames come from a registered system when asked for each frame,
 * window frames from the application's draw hook, and both end in RenderNow. Screenshots draw a
 * fresh frame and copy it, while the pixel readers take what the target already holds.
 */
#include "engine/render/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"

namespace Engine {
namespace {
// Texture owners compare this with the number they stored to tell whether their textures came from
// the current renderer.
int g_generation = 0;

// At most one of surface and app is set; a null renderer means there is no target.
struct ScreenState {
    int width = 1280, height = 720;
    SDL_Surface* surface = nullptr;    // headless target
    SDL_Renderer* renderer = nullptr;  // headless: ours; window: the application's
    Application* app = nullptr;
    bool everyFrame = false;
    Color clear{0.094f, 0.102f, 0.125f, 1};
    PainterStats stats;
    std::unique_ptr<TextTextureCache> texts;
    std::vector<std::function<void()>> preDraw;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}

void UpdateWindowSize();

class RenderSystem final : public System {
public:
    // The window's size is read once a frame; everything else reads the stored size.
    void BeforeUpdate() override { UpdateWindowSize(); }
    // Headless only: a window is already drawn from its draw hook, and would be drawn twice if it
    // were included here.
    void Render() override {
        auto& s = S();
        if (s.surface && s.everyFrame) Screen::RenderNow();
    }
};

void EnsureSystem() {
    if (!Runtime::Get().FindSystem<RenderSystem>()) Runtime::Get().AddSystem(std::make_shared<RenderSystem>());
}

// The order matters: the text cache goes while its renderer still exists, and the software
// renderer before the surface it draws into. A window's renderer is only forgotten, since the
// application owns it.
void ReleaseTarget() {
    auto& s = S();
    s.texts.reset();
    if (s.surface) {
        if (s.renderer) SDL_DestroyRenderer(s.renderer);
        SDL_FreeSurface(s.surface);
    }
    // Left in place, the hook would keep calling RenderNow, and after a switch to headless the
    // window would draw the off-screen target.
    if (s.app && s.app->DrawHook) s.app->DrawHook = nullptr;
    s.surface = nullptr;
    s.renderer = nullptr;
    s.app = nullptr;
    ++g_generation;  // textures of the old renderer are gone with it
}

// Does nothing when headless. A failed query or a zero size keeps the last good size, so the
// stored one stays positive.
void UpdateWindowSize() {
    auto& s = S();
    if (s.app && s.renderer) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) {
            s.width = w;
            s.height = h;
            Display::SetSize(w, h);
        }
    }
}

// Layer outranks order: layer 0, order 5 draws before layer 1, order 0. The sequence number is
// unique, so no two renderers tie and the unstable std::sort still gives one fixed result.
bool WorldOrder(const Renderer* a, const Renderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Sequence() < b->Sequence();
}
bool OverlayOrder(const Renderer* a, const Renderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Sequence() < b->Sequence();
}
// Renderers are listed from their constructor on, so the game object is tested for null before
// anything is asked of it.
bool Drawable(const Renderer* r) {
    return r->gameObject() && !r->gameObject()->IsDestroyed() && r->IsActiveAndEnabled() && r->DrawsItself();
}
}  // namespace

int CurrentRendererGeneration() { return g_generation; }

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }

// A surface can't be resized, so a new headless size builds a new target and loses the drawn
// frame. With a window attached, the size set here lasts only until the next successful size
// query.
void Screen::SetSize(int width, int height) {
    auto& s = S();
    width = std::max(1, width);
    height = std::max(1, height);
    if (s.surface && (width != s.width || height != s.height)) {
        InitHeadless(width, height);
        return;
    }
    s.width = width;
    s.height = height;
    Display::SetSize(width, height);
}

bool Screen::InitHeadless(int width, int height) {
    ReleaseTarget();
    auto& s = S();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    Display::SetSize(s.width, s.height);
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    // One test covers both failures, because ReleaseTarget left the renderer null and it stays so
    // without a surface. The new size is kept even then.
    if (!s.renderer) {
        Log::Error(fmt::format("Off-screen target couldn't be made: {}", SDL_GetError()));
        if (s.surface) SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.texts = std::make_unique<TextTextureCache>();
    Sprites::Install();
    EnsureSystem();
    return true;
}

// The renderer is checked before the old target is released, so a refusal leaves that target
// working. The application is held by pointer and must live until Shutdown or another target
// replaces it.
bool Screen::AttachWindow(Application& app) {
    if (!app.Renderer()) return false;
    ReleaseTarget();
    auto& s = S();
    s.app = &app;
    s.renderer = app.Renderer();
    s.texts = std::make_unique<TextTextureCache>();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    UpdateWindowSize();
    app.DrawHook = [] { Screen::RenderNow(); };
    Sprites::Install();
    EnsureSystem();
    return true;
}

void Screen::Shutdown() { ReleaseTarget(); }
bool Screen::HasTarget() { return S().renderer != nullptr; }
bool Screen::IsHeadless() { return S().surface != nullptr; }
void Screen::SetRenderEveryFrame(bool on) { S().everyFrame = on; }
bool Screen::RenderEveryFrame() { return S().everyFrame; }
void Screen::SetClearColor(Color c) { S().clear = c; }
const PainterStats& Screen::LastFrameStats() { return S().stats; }
void Screen::AddPreDrawHook(std::function<void()> hook) { S().preDraw.push_back(std::move(hook)); }

bool Screen::RenderNow() {
    auto& s = S();
    if (!s.renderer) return false;
    // Read again here, before the hooks, so that layout and drawing share the size the window has
    // now.
    UpdateWindowSize();
    for (auto& h : s.preDraw) h();
    // A window drawn in software is painted straight into its own pixels, as the off-screen target is.
    SDL_Surface* windowPixels = s.app ? s.app->WindowPixels() : nullptr;
    Painter painter(s.renderer, s.width, s.height, g_generation, s.texts.get(), s.surface ? s.surface : windowPixels,
                    windowPixels != nullptr);

    std::vector<Camera*> cams;
    for (Camera* c : Camera::All())
        if (c->IsActiveAndEnabled() && !c->gameObject()->IsDestroyed()) cams.push_back(c);
    // Cameras of equal depth keep their order in Camera::All.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    std::vector<Renderer*> world, overlay;
    for (Renderer* r : Renderer::All()) {
        if (!Drawable(r)) continue;
        (r->DrawsOverlay() ? overlay : world).push_back(r);
    }
    std::sort(world.begin(), world.end(), WorldOrder);
    std::sort(overlay.begin(), overlay.end(), OverlayOrder);

    // The topmost overlay that hides the whole screen: nothing under it is drawn.
    std::size_t firstOverlay = overlay.size();
    while (firstOverlay > 0 && !overlay[firstOverlay - 1]->HidesScreen(s.width, s.height)) --firstOverlay;
    // The loop stops one past the hiding overlay, or at 0 when none hides. With four overlays and
    // the one at index 2 hiding, it stops at 3, the step back gives 2, and overlays 2 and 3 are
    // drawn.
    const bool hidden = firstOverlay > 0;
    if (hidden) --firstOverlay;

    // The whole target takes the first camera's background, even outside its viewport. This must
    // come before cams is emptied below, or a hidden frame would lose that colour.
    painter.Clear(cams.empty() || !cams.front()->clearBackground ? s.clear : cams.front()->backgroundColor);
    if (hidden) cams.clear();
    for (Camera* cam : cams) {
        Rect vp = cam->PixelRect();
        // The clear above already painted the first camera's colour, so a second fill is skipped
        // when its viewport covers the screen.
        bool clearedAlready = cam == cams.front() && vp.x <= 0 && vp.y <= 0 && vp.w >= s.width && vp.h >= s.height;
        if (cam->clearBackground && !clearedAlready) painter.FillScreenRect(vp, cam->backgroundColor);
        painter.PushClip(vp);
        Affine2D view = cam->WorldToScreenMatrix();
        for (Renderer* r : world) {
            // The mask keeps the shift within 0 to 31: layer 3 tests the bit of value 8, and layer
            // 35 would share it.
            if (!(cam->cullingMask & (1u << (r->gameObject()->layer & 31)))) continue;
            r->Draw(painter, view);
        }
        painter.PopClip();
    }
    for (std::size_t i = hidden ? firstOverlay : 0; i < overlay.size(); ++i) overlay[i]->Draw(painter, Affine2D{});
    painter.Finish();
    // SDL queues drawing commands; flushing carries them out, so the target's pixels are up to
    // date on return.
    SDL_RenderFlush(s.renderer);
    s.stats = painter.stats;
    return true;
}

namespace {
// The pixels of the current frame as an ARGB surface the caller frees.
SDL_Surface* CopyFrame() {
    auto& s = S();
    // Headless pixels are converted straight from the surface, which gives a new surface even when
    // the format is the same, so the caller can free it. A window's pixels have to be read back
    // through its renderer.
    if (s.surface) {
        SDL_RenderFlush(s.renderer);
        return SDL_ConvertSurfaceFormat(s.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    if (!s.renderer) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}
}  // namespace

bool Screen::SaveScreenshot(const std::string& path) {
    if (!RenderNow()) {
        Log::Error(fmt::format("Screenshot {} couldn't be taken: no render target", path));
        return false;
    }
    SDL_Surface* frame = CopyFrame();
    if (!frame) {
        Log::Error(fmt::format("Screenshot {} couldn't be taken: {}", path, SDL_GetError()));
        return false;
    }
    // The picture is what the player sees: opaque.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(frame);
    // A failed conversion counts as a failed write, so both reach the same error below.
    int rc = opaque ? IMG_SavePNG(opaque, path.c_str()) : -1;
    if (opaque) SDL_FreeSurface(opaque);
    if (rc != 0) {
        Log::Error(fmt::format("Screenshot {} couldn't be written: {}", path, IMG_GetError()));
        return false;
    }
    Log::Info(fmt::format("Screenshot saved to {}", path));
    return true;
}

Color Screen::ReadPixel(int x, int y) {
    auto& s = S();
    if (!s.renderer || x < 0 || y < 0 || x >= s.width || y >= s.height) return Color::Clear();
    Uint32 p = 0;
    if (s.surface) {
        SDL_RenderFlush(s.renderer);
        // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
        // four-byte pixels.
        p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.surface->pixels) + y * s.surface->pitch)[x];
    } else {
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return Color::Clear();
    }
    // Unpacks ARGB: 0xFF804020 gives red 128/255, green 64/255 and blue 32/255. Alpha is reported
    // as 1 whatever the target holds.
    return {((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f, 1.f};
}

// Flips y: at height 720, a y of 0.5 reads row 719 and 719.5 reads row 0. Floor turns -0.3 into
// -1, which ReadPixel rejects, where a plain cast would give 0 and read an edge pixel.
Color Screen::ReadScreenPixel(Vec2 sp) {
    return ReadPixel(static_cast<int>(std::floor(sp.x)), S().height - 1 - static_cast<int>(std::floor(sp.y)));
}

}  // namespace Engine
