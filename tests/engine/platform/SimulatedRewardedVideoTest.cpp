// The simulated rewarded video: when it answers, what, and what it shows meanwhile.
#include "engine/platform/SimulatedRewardedVideo.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Engine;
using Result = RewardedVideoResult;
using Phase = RewardedVideoPlayback::EPhase;

namespace {

// Each case plays one video in steps of a hundredth of a second and records the result with the
// time it came. The close button means two things: with a length of 5, closing at 2 gives
// Dismissed, while closing at 5.5, after the end, still gives the success at once. A plan to
// dismiss answers at half the length, so 4 gives 2.
TEST(SimulatedRewardedVideo, AnswersAsPlannedUnlessThePlayerClosesIt) {
    struct Case {
        const char* name;
        RewardedVideoStandIn plan;
        float closeAt;  // seconds into the video the player presses close; < 0 never
        Result expected;
        float answeredAt;  // seconds into the video; 0 = inside the request
    };
    const Case cases[] = {
        {"watched",
         {true, Result::FinishedSuccess, 5},
         -1,
         Result::FinishedSuccess,
         5 + SimulatedRewardedVideo::CollectSeconds},
        {"collected", {true, Result::FinishedSuccess, 5}, 5.5f, Result::FinishedSuccess, 5.5f},
        {"closed early", {true, Result::FinishedSuccess, 5}, 2, Result::Dismissed, 2},
        {"gives up half-way", {true, Result::Dismissed, 4}, -1, Result::Dismissed, 2},
        {"fails", {true, Result::FinishedFailure, 5}, -1, Result::FinishedFailure, SimulatedRewardedVideo::FailSeconds},
        {"none available", {false, Result::FinishedSuccess, 5}, -1, Result::FinishedFailure, 0},
        {"no length", {true, Result::Dismissed, 0}, -1, Result::Dismissed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedRewardedVideo video(c.plan);
        std::vector<std::pair<Result, float>> got;
        float t = 0;
        // The callback reads t by reference, so it stamps the answer with the time at which it is
        // called. An answer given inside Show is stamped 0.
        video.Show("speed_up", [&](Result r) { got.emplace_back(r, t); });
        const float dt = 1.f / 100;
        for (int i = 0; i < 1000 && got.empty(); ++i) {
            // t is a sum of rounded steps and may fall just short of closeAt; half a step of slack
            // keeps the close on the intended step.
            if (c.closeAt >= 0 && t >= c.closeAt - dt / 2) video.Close();
            if (!got.empty()) break;
            t += dt;
            video.Update(dt);
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, c.expected);
        EXPECT_NEAR(got[0].second, c.answeredAt, 0.011);
        EXPECT_FALSE(video.Shown().has_value());
        video.Close();
        video.Update(10);
        EXPECT_EQ(got.size(), 1u) << "one answer only";
    }
}

TEST(SimulatedRewardedVideo, ShowsItsPhaseAndANewRequestEndsTheOneBefore) {
    SimulatedRewardedVideo video({true, Result::FinishedSuccess, 5});
    std::vector<Result> first, second;
    video.Show("roulette_play", [&](Result r) { first.push_back(r); });
    video.Update(2);
    auto shown = video.Shown();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->placement, "roulette_play");
    EXPECT_EQ(shown->phase, Phase::Playing);
    EXPECT_FLOAT_EQ(shown->elapsed, 2);
    EXPECT_FLOAT_EQ(shown->length, 5);
    // 2 + 3 reaches the length of 5. The video is now watched but not yet collected, so the
    // callback is still waiting.
    video.Update(3);
    EXPECT_EQ(video.Shown()->phase, Phase::Watched);

    // The first video was watched to its end, yet its request is answered Dismissed because nobody
    // collected it before the new one.
    video.Show("speed_up", [&](Result r) { second.push_back(r); });
    EXPECT_EQ(first, std::vector{Result::Dismissed});
    EXPECT_EQ(video.Shown()->placement, "speed_up");
    // A new plan applies to the next video, not to the one playing.
    video.Set({true, Result::FinishedFailure, 5});
    video.Update(5);
    EXPECT_EQ(video.Shown()->phase, Phase::Watched);
    video.Update(SimulatedRewardedVideo::CollectSeconds);
    EXPECT_EQ(second, std::vector{Result::FinishedSuccess});
    // This request is the first to use the failing plan, and the phase is Failed before any
    // Update.
    video.Show("speed_up", [&](Result r) { second.push_back(r); });
    EXPECT_EQ(video.Shown()->phase, Phase::Failed);
}

}  // namespace
