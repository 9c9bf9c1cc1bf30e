// The browser build's main loop (WebAssembly through emscripten), driven by the
// page's animation frames, and the data folder kept in the browser's storage. Everything
// here exists only in the browser build; the desktop build compiles none of it.
#pragma once
#ifdef __EMSCRIPTEN__
#include <functional>

namespace Engine {

class Application;

namespace Web {

// The folder the page mounts on the browser's lasting storage (IndexedDB) and fills from it
// before main starts; the game's data directory.
inline constexpr const char* PersistentDir = "/kordan";

// Runs the application one frame per animation frame on the real clock, until until()
// answers true or quit is asked. Returns to no one: the browser owns the loop, and main's
// locals stay alive while it runs.
[[noreturn]] void RunMainLoop(Application& app, std::function<bool()> until);

// Copies the data folder into the browser's storage (in the background; a copy asked for
// while one runs follows it). Called after each frame that wrote preferences, and by the
// page when it is hidden or left.
void PersistStorage();

// The time the frames took (events, game, drawing; not the wait for the next animation
// frame) since the last reset, in milliseconds.
struct FrameStats {
    int frames = 0;
    double totalMs = 0, maxMs = 0;
};
FrameStats TakeFrameStats();

}  // namespace Web
}  // namespace Engine
#endif
