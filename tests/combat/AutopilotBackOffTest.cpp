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

// A rearing car reverses at once, while its nose stays above half the rear-up angle and for at
// most the back-off time; held up longer it charges again and is not reversed again until its
// nose has come down. A car on its roof is left to the stuck watch.
TEST(AutopilotBackOffTest, ACarRearingUpReversesUntilItsNoseComesDown) {
    struct Case {
        const char* what;
        std::vector<float> pitch;
        std::string drive;
    };
    auto held = [](int frames, float degrees) { return std::vector<float>(static_cast<std::size_t>(frames), degrees); };
    auto then = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases{
        {"level", held(6, 0), "++++++"},
        {"below the angle", held(6, 39), "++++++"},
        {"coming down", then(held(3, 50), held(3, 10)), "---+++"},
        // Five frames of back-off, then forwards while it stays up, then down and up again.
        {"held up", then(then(held(8, 60), held(2, 5)), held(2, 45)), "-----+++++--"},
        {"on its roof", held(6, 170), "++++++"},
    };
    for (auto& c : cases) {
        auto b = Settings();
        b.RearUpDegrees = 40;
        std::string out;
        // Rolling along, so that the stuck watch stays out of it.
        for (std::size_t i = 0; i < c.pitch.size(); ++i)
            out += b.Step({static_cast<float>(i), 0}, 0.1f, c.pitch[i]) > 0 ? '+' : '-';
        EXPECT_EQ(out, c.drive) << c.what;
    }
    // Without an angle the pitch changes nothing.
    auto b = Settings();
    EXPECT_EQ(Drive(b, Rolling(6, 1)), "++++++");
    EXPECT_EQ(b.Step({7, 0}, 0.1f, 80), 1.f);
}

}  // namespace
