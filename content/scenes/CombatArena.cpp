/*
 * Supplies the combat arena's numbers, test blueprints and art mapping. Arena() reads the file
 * through ReadArena on first use and keeps the result for the rest of the run. TestCarUID prefers
 * an override from SetTestCars over the arena's own value.
 */
#include "content/scenes/CombatArena.h"

#include <fmt/format.h>
#include <cctype>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Kordan::Content {

bool ReadArena(const std::string& Text, ArenaLayout& Out, std::string& Why) {
    try {
        // Parsed into a local so that a throw halfway leaves Out untouched; members absent from
        // the text keep their defaults.
        ArenaLayout read;
        Engine::Json::parse(Text).get_to(read);
        Out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        Why = e.what();
        return false;
    }
}

namespace {
std::string& TestCarOverride(bool bUser) {
    static std::string user, enemy;
    return bUser ? user : enemy;
}
}  // namespace

void SetTestCars(const std::string& userUID, const std::string& enemyUID) {
    TestCarOverride(true) = userUID;
    TestCarOverride(false) = enemyUID;
}

std::string TestCarUID(bool bUser) {
    const std::string& set = TestCarOverride(bUser);
    if (!set.empty()) return set;
    return bUser ? Arena().UserTestCarUID : Arena().EnemyTestCarUID;
}

const ArenaLayout& Arena() {
    // The lambda runs once, so later edits to the file are not seen. On a failed read, a still
    // holds the built-in values.
    static const ArenaLayout layout = [] {
        ArenaLayout a;
        auto text = Engine::Assets::ReadText(ArenaConfigFile);
        std::string why;
        if (!text)
            Engine::Log::Warning(fmt::format("Arena file {} is missing; the built-in arena is used", ArenaConfigFile));
        else if (!ReadArena(*text, a, why))
            Engine::Log::Error(
                fmt::format("Arena file {} is broken ({}); the built-in arena is used", ArenaConfigFile, why));
        return a;
    }();
    return layout;
}

// Background 3 gives art/arena/Ground_3.svg.
std::string GroundTileFile(int n) { return fmt::format("{}Ground_{}.svg", ArtFolder, n); }

void MapArenaArt() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::SpriteImport import;
    import.pixelsPerUnit = ArtPixelsPerUnit;
    Engine::Sprites::MapPrefix("Assets/_Kordan/Art/Environment/", ArtFolder, import);
    // Maps the folder onto itself so that pictures named by file path, such as ArtBorder, get the
    // same scale: 256 pixels make 2 units.
    Engine::Sprites::MapPrefix(ArtFolder, ArtFolder, import);
}

// A member added to ArenaLayout must be listed here too, or its value in the file is not read.
ENGINE_JSON_DEFINE(ArenaLayout, GroundWidth, GroundDepth, GroundFriction, StartX, StartY, StartJitterX, BorderStartX,
                   BorderThickness, BorderHeight, BorderSpeed, SideSafeTime, BorderStopGap, SpikesLength, SpikesHeight,
                   GroundClearance, SpikesReach, SpikesDamage, SpikesDamagePeriod, BackOffStuckSeconds, BackOffSeconds,
                   BackOffReach, BackOffRearUpDegrees, BackgroundWidth, BackgroundIndices, StartViewCenter,
                   StartViewSize, FightViewOffset, FightViewFraming, FightViewMinSize, FightViewMaxSize, UserTestCarUID,
                   EnemyTestCarUID)

}  // namespace Kordan::Content
