#include "engine/platform/Application.h"

#include <SDL.h>

#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebMainLoop.h"

namespace Engine {
namespace {
Application* g_current = nullptr;
}

Application* Application::Current() { return g_current; }

Application::Application(AppOptions options)
    : options_(std::move(options)), width_(options_.width), height_(options_.height) {
    g_current = this;
}

Application::~Application() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (g_current == this) g_current = nullptr;
}

bool Application::Init() {
    if (options_.headless) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // With no display SDL settles on its off-screen driver: a "window" nobody can see or
    // close. Only a run that asked for that driver by name gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error_ = "no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
        return false;
    }
#ifdef __GLIBC__
    // A window's pictures are large and live as long as their scene. Taken from the heap, what
    // a scene lets go of mostly stays with the process; blocks this large get pages of their
    // own instead, given back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    drawing_ = options_.renderer != RendererKind::Auto ? options_.renderer
               : HasGpu()                              ? RendererKind::Gpu
                                                       : RendererKind::Software;
    // SDL would back a software window's pixels with a GL texture; the system's own window
    // buffer needs no GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = SDL_GetError();
        return false;
    }
    if (drawing_ == RendererKind::Gpu)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        drawing_ = RendererKind::Software;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    return true;
}

SDL_Surface* Application::WindowPixels() const {
    if (!window_ || drawing_ != RendererKind::Software) return nullptr;
    return SDL_GetWindowSurface(window_);
}

bool Application::HasGpu() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A GPU driver offers a render node; without one, GL is a software rasteriser.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

void Application::PollEvents() {
    if (!sdlStarted_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (EventHook) EventHook(&e);
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Platform::SetInBackground(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Platform::SetInBackground(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_)
                    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Platform::SetInBackground(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                    Platform::SetInBackground(false);
                break;
            default:
                break;
        }
    }
}

void Application::Step(double dt) {
    PollEvents();
    Runtime::Get().Frame(dt);
    if (renderer_) {
        if (DrawHook) {
            DrawHook();
        } else {
            SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderPresent(renderer_);
    } else if (DrawHook && !options_.headless) {
        DrawHook();
    }
}

void Application::Run(const std::function<bool()>& until) {
#ifdef __EMSCRIPTEN__
    // The page must get control back after every frame: the browser drives the loop.
    if (!options_.headless) Web::RunMainLoop(*this, until);
#endif
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit_ && !(until && until())) {
        if (options_.headless) {
            Step(options_.headlessStep);
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        Step(dt);
        // No faster than the display shows frames: a software window has no vsync to wait on.
        SDL_DisplayMode mode{};
        const int index = SDL_GetWindowDisplayIndex(window_);
        const int rate = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0
                             ? mode.refresh_rate
                             : 60;
        Uint64 spent = SDL_GetPerformanceCounter() - now;
        double left = 1.0 / rate - static_cast<double>(spent) / static_cast<double>(freq);
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
}

}  // namespace Engine
