#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebMainLoop.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Prefs.h"
#include "engine/platform/Application.h"

// Defined in kordan_library.js.
extern "C" void kordan_persist_storage();

namespace Engine::Web {
namespace {
struct Loop {
    Application* app = nullptr;
    std::function<bool()> until;
    double last = 0;
    unsigned long long persistedWrites = 0;
    FrameStats stats;
};
Loop g_loop;

void Frame(void*) {
    Loop& l = g_loop;
    if (l.app->QuitRequested() || (l.until && l.until())) {
        emscripten_cancel_main_loop();
        PersistStorage();
        return;
    }
    double now = emscripten_get_now();
    double dt = (now - l.last) / 1000.0;
    l.last = now;
    l.app->Step(dt);
    const double spent = emscripten_get_now() - now;
    l.stats.frames++;
    l.stats.totalMs += spent;
    if (spent > l.stats.maxMs) l.stats.maxMs = spent;
    // Every write is committed to the file at once; one copy per frame keeps it lasting.
    if (Prefs::WriteCount() != l.persistedWrites) {
        l.persistedWrites = Prefs::WriteCount();
        PersistStorage();
    }
}
}  // namespace

void RunMainLoop(Application& app, std::function<bool()> until) {
    g_loop.app = &app;
    g_loop.until = std::move(until);
    g_loop.last = emscripten_get_now();
    g_loop.persistedWrites = 0;  // the start may have written already: copy after the first frame
    // 0 frames a second: the page's animation frames, which follow the display and stop
    // while the tab is hidden. The simulated infinite loop never returns here.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
    __builtin_unreachable();
}

void PersistStorage() { kordan_persist_storage(); }

FrameStats TakeFrameStats() { return std::exchange(g_loop.stats, FrameStats{}); }

}  // namespace Engine::Web
#endif
