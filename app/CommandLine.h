// The game's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace KordanApp {

struct Options {
    bool headless = false;
    bool help = false;
    bool checkContent = false;
    std::string dataDir;     // empty = $XDG_DATA_HOME/kordan
    std::optional<std::uint64_t> seed;
    std::string scene;       // empty = "Loading"
    std::string lang;        // empty = saved or device language
    std::string ads;         // how the rewarded-video stand-in answers; empty = ok
    std::string screenshot;  // write this frame as PNG, then exit
    int frames = -1;         // frames to run before exiting (or before the screenshot)
    int autoplay = 0;        // rounds to play headless
    double minutesBetweenRounds = 0;  // wall-clock minutes between autoplay rounds
    std::string showcase;    // blueprint UID to show driving on flat ground
    bool physicsDebug = false;  // draw bodies and joints
    bool openGarage = false;    // the lobby starts with the constructor open
    bool admin = false;         // the lobby alone in the development mode
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<Options> Parse(int argc, char** argv, std::string& error);
const char* Usage();
// The data directory the options name, with the default applied.
std::string DataDir(const Options& o);

}  // namespace KordanApp
