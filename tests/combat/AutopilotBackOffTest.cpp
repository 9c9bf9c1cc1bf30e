#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AutopilotBackOff.h"

using Engine::Vec2;
using Kordan::AutopilotBackOff;

namespace {

// Feeds the car's centre at 10 frames a second along a path and writes the drive it gets:
// '+' forwards, '-' backing off.
std::string Drive(AutopilotBackOff& b, const std::vector<Vec2>& path) {
    std::string out;
    for (auto& at : path) out += b.Step(at, 0.1f) > 0 ? '+' : '-';
    return out;
}

std::vector<Vec2> Still(int frames, Vec2 at = {}) { return std::vector<Vec2>(static_cast<std::size_t>(frames), at); }

std::vector<Vec2> Rolling(int frames, float metresPerFrame) {
    std::vector<Vec2> out;
    for (int i = 0; i < frames; ++i) out.push_back({metresPerFrame * static_cast<float>(i), 0});
    return out;
}

AutopilotBackOff Settings() {
    AutopilotBackOff b;
    b.StuckSeconds = 1;
    b.BackOffSeconds = 0.5f;
    b.StuckReach = 0.5f;
    return b;
}

TEST(AutopilotBackOffTest, OnlyACarHeldWithinReachForTheStuckTimeReverses) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        std::string drive;
    };
    const std::vector<Case> cases{
        // The first frame starts the watch; ten frames (1 s) later it reverses for five.
        {"held fast", Still(21), "++++++++++-----++++++"},
        {"rolling free", Rolling(30, 0.2f), std::string(30, '+')},
        // 0.04 m a frame: 0.4 m in a second stays within reach, so it still counts as stuck.
        {"creeping", Rolling(12, 0.04f), "++++++++++--"},
        // 0.06 m a frame leaves the half metre after nine frames and the watch starts again.
        {"crawling out", Rolling(19, 0.06f), std::string(19, '+')},
    };
    for (auto& c : cases) {
        auto b = Settings();
        EXPECT_EQ(Drive(b, c.path), c.drive) << c.what;
    }
}

TEST(AutopilotBackOffTest, AfterReversingTheWatchStartsAgainFromWhereTheCarStands) {
    auto b = Settings();
    // Stuck, reverses, then stuck again where the reverse left it: a second back-off a full
    // stuck time later, not at once.
    std::string drive = Drive(b, Still(16));
    EXPECT_EQ(drive, "++++++++++-----+");
    EXPECT_EQ(Drive(b, Still(10, {-0.3f, 0})), "+++++++++-");
    // Reset forgets a watch under way: the car gets the whole stuck time again.
    auto c = Settings();
    Drive(c, Still(8));
    c.Reset();
    EXPECT_FALSE(c.IsBackingOff());
    EXPECT_EQ(Drive(c, Still(11)), "++++++++++-");
}

}  // namespace
