// The main loop: a window (SDL2) or headless. Step(dt) runs one frame of the Runtime on a
// given clock step, which is how tests and headless runs drive the game deterministically;
// Run() drives it from the real clock until quit.
#pragma once
#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

// How a window is drawn. Gpu: SDL's accelerated renderer (a GL driver). Software: the CPU
// paints the window's own pixels, and no GL driver is loaded at all; on a machine whose only
// GL is a software rasteriser that costs less memory and less time. Auto: Gpu when the
// machine has a GPU to draw with, Software otherwise.
enum class RendererKind { Auto, Gpu, Software };

struct AppOptions {
    bool headless = true;
    RendererKind renderer = RendererKind::Auto;
    int width = 1280, height = 720;
    std::string title = "Kordan";
    double headlessStep = 1.0 / 60.0;  // the stepped clock of headless runs
};

class Application {
public:
    static Application* Current();  // the running application, or nullptr

    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window when not headless; false (with Error() set) when that fails.
    bool Init();
    const std::string& Error() const { return error_; }

    // One frame: platform events, the Runtime frame, presenting.
    void Step(double dt);
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) Step(options_.headlessStep);
    }
    // Runs until quit is requested or until() answers true (checked every frame). Headless
    // runs use the stepped clock; windowed runs the real one, capped to the display rate.
    void Run(const std::function<bool()>& until = nullptr);
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    bool Headless() const { return options_.headless; }
    const AppOptions& Options() const { return options_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The kind the window is drawn with, Auto settled (Gpu when headless).
    RendererKind Drawing() const { return drawing_; }
    // Software drawing: the window's pixels for this frame (a new surface after a resize).
    SDL_Surface* WindowPixels() const;
    // Whether this machine has a GPU for the accelerated renderer (a render node on Linux).
    static bool HasGpu();
    // Size of the drawing area in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Every platform event (SDL_Event*) before the engine handles it; for input modules.
    std::function<void(const void* sdlEvent)> EventHook;
    // Draws the frame into the renderer; installed by the render module.
    std::function<void()> DrawHook;

private:
    void PollEvents();
    AppOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererKind drawing_ = RendererKind::Gpu;
    int width_, height_;
    bool quit_ = false;
    bool sdlStarted_ = false;
    std::string error_;
};

}  // namespace Engine
