// The showcase: one blueprint assembled on flat ground and driving, for designers
// (`kordan --showcase BLUEPRINT`). The blueprint is looked up by UID in every shipped
// blueprint list (CarBPs, EasyCars, AllEnemyCarsAvailable, NonStandardCars, the new
// player's car). In a window: Right / Left drive forwards / backwards, Down stops, Space
// blows the car up, R builds it again, F3 shows the physics. Headless, it runs --frames
// frames (5 seconds by default) and writes --screenshot.
#pragma once
#include <string>

#include "car/FCar.h"
#include "vehicle/ShowcaseDirector.h"

namespace Engine {
class Application;
}

namespace Kordan::Content {

struct ShowcaseOptions {
    std::string blueprint;
    std::string screenshot;     // PNG of the last frame; empty for none
    int frames = -1;            // frames to run; -1: until closed (window) or 300 (headless)
    bool physicsDebug = false;  // draw bodies and joints from the start
};

// Finds a shipped blueprint by UID and expands it; nullptr when no list has it.
CarPtr FindShowcaseBlueprint(const std::string& UID);

// Builds the showcase scene into the active runtime: camera, ground, pools, debug view and
// the director. Needs the content registered (StartSession or RegisterAll).
ShowcaseDirector* BuildShowcase(const ShowcaseOptions& Options);
// Runs the showcase on the application (window or headless) until it ends; the exit code.
int RunShowcase(Engine::Application& App, const ShowcaseOptions& Options);

}  // namespace Kordan::Content
