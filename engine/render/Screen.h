// Screen: the render target and the drawing of whole frames.
//
// Targets: a window (AttachWindow: the application's SDL renderer, drawn every frame and
// presented by the application) or headless (InitHeadless: an off-screen software surface,
// no video device needed). Without a target the screen still has a size (SetSize; 1280 x 720
// by default) so cameras and canvases can convert points, and nothing is drawn.
//
// Headless frames are drawn only when asked: SetRenderEveryFrame(true) draws each frame;
// SaveScreenshot and RenderNow draw the current state on demand. Drawing costs time, so a
// headless run that takes no picture skips it.
//
// A frame: pre-draw hooks (UI layout), then each enabled camera in depth order clears its
// viewport and draws the world renderers, then the overlay renderers (screen-space canvases).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace Engine {

class Application;

class Screen {
public:
    static int Width();
    static int Height();
    // The size used without a target, and the size of a headless target.
    static void SetSize(int width, int height);

    // Off-screen software target of width x height pixels; replaces any earlier target.
    static bool InitHeadless(int width, int height);
    // Draws into the application's window renderer from its draw hook.
    static bool AttachWindow(Application& app);
    static void Shutdown();
    static bool HasTarget();
    static bool IsHeadless();

    static void SetRenderEveryFrame(bool on);
    static bool RenderEveryFrame();
    // Draws the current state into the target now; false without a target.
    static bool RenderNow();
    // Draws the current state and writes it as PNG; false (with an error logged) on failure.
    static bool SaveScreenshot(const std::string& path);
    // A pixel of the last drawn frame: x from the left, y from the top.
    static Color ReadPixel(int x, int y);
    // The same at a screen point (pixels from the lower-left corner).
    static Color ReadScreenPixel(Vec2 screenPoint);

    // Background when no camera draws.
    static void SetClearColor(Color c);
    static const PainterStats& LastFrameStats();
    // Called before every drawn frame, in order of registration (the UI lays itself out).
    static void AddPreDrawHook(std::function<void()> hook);
};

}  // namespace Engine
