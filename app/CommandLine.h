// The game's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace KordanApp {

struct Options {
    bool headless = false;
    Engine::RendererKind renderer = Engine::RendererKind::Auto;  // --renderer auto|gpu|software
    bool help = false;
    bool checkContent = false;
    bool checkSaves = false;         // read every saved record of the data directory, report, exit
    bool listNotifications = false;  // print the reminders the last run left scheduled
    std::string dataDir;             // empty = $XDG_DATA_HOME/kordan
    std::optional<std::uint64_t> seed;
    std::string scene;                 // empty = "Loading"
    std::string lang;                  // empty = saved or device language
    Engine::RewardedVideoStandIn ads;  // --ads ok|none|fail|dismiss: how rewarded videos answer
    std::string screenshot;            // write this frame as PNG, then exit
    std::string screens;               // write the combat screens' tour into this folder, then exit
    int frames = -1;                   // frames to run before exiting (or before the screenshot)
    int autoplay = 0;                  // rounds to play headless
    double minutesBetweenRounds = 0;   // wall-clock minutes between autoplay rounds
    std::string roulette = "stop";     // autoplay on a roulette: "stop" (for a video) or "decline"
    std::string offer = "skip";        // autoplay on the box offer: "watch" (open now) or "skip"
    std::string showcase;              // blueprint UID to show driving on flat ground
    bool physicsDebug = false;         // draw bodies and joints
    bool openGarage = false;           // the lobby starts with the constructor open
    std::string openPanel;             // row|info|reward|settings: the lobby's panels staged, in memory
    bool admin = false;                // the lobby alone in the development mode
    bool tasks = false;                // the tasks screen once the lobby is reached
    std::string gestures;              // headless: a script of pointer steps played in the lobby
    // The balance tournament: every pair of blueprints `rounds` times on `jobs` processes.
    bool tournament = false;
    std::vector<std::string> blueprints;  // empty = the whole general list
    int rounds = 2;
    int jobs = 0;           // 0 = every core
    std::string out = ".";  // where tournament.csv and tournament.png go
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<Options> Parse(int argc, char** argv, std::string& error);
// One line of the options, for a bad argument.
const char* Usage();
// Every option with one line on what it does (--help).
const char* Help();
// The data directory the options name, with the default applied.
std::string DataDir(const Options& o);

}  // namespace KordanApp
