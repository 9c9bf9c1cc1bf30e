// The game's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace KordanApp {

struct Options {
    bool headless = false;
    bool help = false;
    bool checkContent = false;
    bool listNotifications = false;  // print the reminders the last run left scheduled
    std::string dataDir;     // empty = $XDG_DATA_HOME/kordan
    std::optional<std::uint64_t> seed;
    std::string scene;       // empty = "Loading"
    std::string lang;        // empty = saved or device language
    Engine::RewardedVideoStandIn ads;  // --ads ok|none|fail|dismiss: how rewarded videos answer
    std::string screenshot;  // write this frame as PNG, then exit
    int frames = -1;         // frames to run before exiting (or before the screenshot)
    int autoplay = 0;        // rounds to play headless
    double minutesBetweenRounds = 0;  // wall-clock minutes between autoplay rounds
    std::string showcase;    // blueprint UID to show driving on flat ground
    bool physicsDebug = false;  // draw bodies and joints
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<Options> Parse(int argc, char** argv, std::string& error);
const char* Usage();
// The data directory the options name, with the default applied.
std::string DataDir(const Options& o);

}  // namespace KordanApp
