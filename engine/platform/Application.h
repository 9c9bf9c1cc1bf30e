// The main loop: a window (SDL2) or headless. Step(dt) runs one frame of the Runtime on a
// given clock step, which is how tests and headless runs drive the game deterministically;
// Run() drives it from the real clock until quit.
#pragma once
#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

struct AppOptions {
    bool headless = true;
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
    int width_, height_;
    bool quit_ = false;
    bool sdlStarted_ = false;
    std::string error_;
};

}  // namespace Engine
