// The arena of the combat scene as numbers: its size, the start markers, the borders and
// their spikes, the camera views, the background pictures and the test blueprints. The
// designers' values live in assets/config/CombatArena.json (members as below; a missing
// member keeps the value written here). The borders' speed and the spikes decide how long a
// combat lasts at most: the borders close in at BorderSpeed until their spike tips are
// BorderStopGap apart at the centre, and nothing outlives the spikes there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"

namespace Kordan::Content {

struct ArenaLayout {
    // Ground: its top is y = 0.
    float GroundWidth = 80;
    float GroundDepth = 14;
    float GroundFriction = 0.8f;
    // Start markers: where the centre of each car's parts is placed.
    float StartX = 7;
    float StartY = 2.5f;
    // Each marker moves by a random amount up to this, either way along X, every combat, so
    // that no two fights of the same cars play out alike.
    float StartJitterX = 1.5f;
    // Side borders: walls that close in from both sides.
    float BorderStartX = 14;
    float BorderThickness = 1;
    float BorderHeight = 24;
    float BorderSpeed = 0.2f;    // metres per second, each
    float SideSafeTime = 20;     // seconds after the scene started until the spikes come out
    float BorderStopGap = 0.5f;  // metres between the two borders' spike tips where they stop
    // Spikes: a strip along the foot of each wall that slides out into the arena.
    float SpikesLength = 0.75f;
    float SpikesHeight = 24;
    float GroundClearance = 0;
    float SpikesReach = 0.75f;  // local X of the spikes when out (0 = hidden in the wall)
    int SpikesDamage = 20;
    float SpikesDamagePeriod = 0.5f;
    // The autopilot's way out of a lock: a car that stays within BackOffReach metres for
    // BackOffStuckSeconds reverses for BackOffSeconds, then charges again.
    float BackOffStuckSeconds = 2.5f;
    float BackOffSeconds = 1;
    float BackOffReach = 0.5f;
    // A car whose nose rears up this many degrees reverses at once (0: never), before two cars
    // climbing each other's wheels end up standing on their tails, propped on each other.
    float BackOffRearUpDegrees = 0;
    // Background: a picture this wide, its land line on the ground, behind everything.
    float BackgroundWidth = 60;
    std::vector<std::int32_t> BackgroundIndices{1, 2, 3, 4};
    // Cameras: the start view over the arena, the fight view framing both pilots.
    Engine::Vec2 StartViewCenter{0, 4.5f};
    float StartViewSize = 9;
    Engine::Vec2 FightViewOffset{0, 2};
    float FightViewFraming = 0.6f;
    float FightViewMinSize = 5.5f;
    float FightViewMaxSize = 10;
    // The blueprints of a combat started without the game (from the general list).
    std::string UserTestCarUID = "TestPlayerCar";
    std::string EnemyTestCarUID = "TestEnemyCar";
};

ENGINE_JSON_DECLARE(ArenaLayout)

// The file of the designers' values, under the asset root.
inline constexpr const char* ArenaConfigFile = "config/CombatArena.json";
// The arena the scene is built with: read from ArenaConfigFile once; the values written in
// ArenaLayout when the file is missing (warning) or broken (error).
const ArenaLayout& Arena();
// The blueprints a combat scene started on its own fights with, instead of the arena file's
// (tools such as the tournament); empty strings go back to the file's.
void SetTestCars(const std::string& userUID, const std::string& enemyUID);
// The blueprint for either side: the one set above, else the arena file's.
std::string TestCarUID(bool bUser);
// Reads an arena from JSON text; false (defaults kept, why set) when it is not an object.
bool ReadArena(const std::string& Text, ArenaLayout& Out, std::string& Why);

// Pictures of the arena: the backgrounds by the address the arena loads them from, the
// floor tiles (one set per background, "Ground_<n>"), the side wall and its spikes.
inline constexpr const char* ArtFolder = "art/arena/";
inline constexpr const char* ArtBorder = "art/arena/Border.svg";
inline constexpr const char* ArtSpikes = "art/arena/Spikes.svg";
inline constexpr float ArtPixelsPerUnit = 128;
// The floor tile file of background n.
std::string GroundTileFile(int n);
// Maps the background addresses to the files under the asset root (once).
void MapArenaArt();

}  // namespace Kordan::Content
