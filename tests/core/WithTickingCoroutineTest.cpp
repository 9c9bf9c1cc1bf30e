/*
 * Runs a component with a repeating tick through simulated frames and checks when it ticks, stops
 * and starts again. Counter records the number and game time of its ticks, while the fixture's log
 * shows whether a start was refused. Ticks come only from Step, so the expected times are exact to
 * about one frame.
 */
#include <gtest/gtest.h>

#include "core/WithTickingCoroutine.h"
#include "support/EngineFixture.h"

using Engine::LogLevel;

namespace {
struct Counter : Plumora::WithTickingCoroutine {
    int ticks = 0;
    std::vector<double> at;
    void TickRoutine() override {
        ++ticks;
        at.push_back(Engine::Time::TimeSinceStart());
    }
};
}  // namespace

class WithTickingCoroutineTest : public TestSupport::EngineFixture {
protected:
    Counter* Make() { return Engine::GameObject::Create("Ticker")->AddComponent<Counter>(); }
};

TEST_F(WithTickingCoroutineTest, TicksAfterTheDelayAtTheInterval) {
    auto* c = Make();
    c->TickDeltaTimeInSec = 0.5f;
    c->ToggleTickCoroutine(true, 1.0f);
    EXPECT_EQ(c->ticks, 0);  // not at once
    // Fifty additions of 0.02 may end just below or just above 1.0, so the first tick may or may
    // not have come yet.
    Step(50, 0.02);          // 1.0 s
    EXPECT_LE(c->ticks, 1);
    Step(55, 0.02);  // 2.1 s: ticks at 1.0, 1.5, 2.0
    EXPECT_EQ(c->ticks, 3);
    ASSERT_EQ(c->at.size(), 3u);
    // The tolerance is wider than one 0.02 s frame, because a tick can only land on a frame.
    EXPECT_NEAR(c->at[0], 1.0, 0.03);
    EXPECT_NEAR(c->at[1] - c->at[0], 0.5, 0.03);
    EXPECT_EQ(c->InitialDelayTimeInSec, 1.0f);
}

TEST_F(WithTickingCoroutineTest, SecondSwitchOnLogsOnceAndKeepsOneRoutine) {
    auto* c = Make();
    c->ToggleTickCoroutine(true, 0);
    c->ToggleTickCoroutine(true, 0);
    EXPECT_EQ(log->Count(LogLevel::Error, "Coroutine is already running!"), 1);
    EXPECT_EQ(log->Lines().back().context, "Ticker");
    // 61 frames last about 1.017 s; a second routine would double the count to 4.
    Step(61, 1.0 / 60);      // a little over a second
    EXPECT_EQ(c->ticks, 2);  // at 0 and at 1 s: one routine only
}

TEST_F(WithTickingCoroutineTest, SwitchingOffStopsAndAllowsARestart) {
    auto* c = Make();
    c->ToggleTickCoroutine(false, 3.f);  // nothing runs: nothing happens
    EXPECT_FALSE(c->IsTicking());
    EXPECT_EQ(c->InitialDelayTimeInSec, 3.f);
    c->ToggleTickCoroutine(true, 0);
    Step(10);
    int ticks = c->ticks;
    c->ToggleTickCoroutine(false, 0);
    EXPECT_FALSE(c->bTickCoroutineIsRunning);
    // Three seconds without a new tick show that the routine itself has ended, not just its flag.
    Step(180);
    EXPECT_EQ(c->ticks, ticks);
    c->ToggleTickCoroutine(true, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    EXPECT_TRUE(c->IsTicking());
}

TEST_F(WithTickingCoroutineTest, GameTimeStandsStillAtScaleZero) {
    auto* c = Make();
    c->ToggleTickCoroutine(true, 0.5f);
    Engine::Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(c->ticks, 0);
    Engine::Time::SetTimeScale(1);
    // 40 frames are about 0.67 s: past the 0.5 s delay, which had not moved during the pause.
    Step(40);
    EXPECT_EQ(c->ticks, 1);
}

TEST_F(WithTickingCoroutineTest, DeactivationStopsTheTickAndItCanStartAgain) {
    auto* c = Make();
    c->ToggleTickCoroutine(true, 0);
    Step(2);
    c->gameObject()->SetActive(false);
    EXPECT_FALSE(c->IsTicking());
    c->gameObject()->SetActive(true);
    // Deactivating must also clear the running state, or this start would log the already-running
    // error.
    c->ToggleTickCoroutine(true, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    EXPECT_TRUE(c->IsTicking());
}
