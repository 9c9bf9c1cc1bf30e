/*
 * Checks when the static VibroController lets a request through to the platform as a haptic pulse.
 * Its state belongs to no object, so SetUp and TearDown set it around each test. Game time moves
 * by Step, and the tests count the pulses the fixture's platform has recorded.
 */
#include <gtest/gtest.h>

#include "core/VibroController.h"
#include "support/EngineFixture.h"

using Plumora::VibroController;
using Power = VibroController::EVibroPower;

class VibroControllerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Starts the cooldown at the present game time, so a test has to step past it before its
        // first pulse.
        VibroController::LastVibroTime = static_cast<float>(Engine::Time::TimeSinceStart());
        VibroController::SetEnabled(true);
    }
    void TearDown() override {
        VibroController::SetEnabled(false);
        EngineFixture::TearDown();
    }
    std::size_t Pulses() const { return platform->Pulses().size(); }
};

TEST_F(VibroControllerTest, CooldownBetweenPulses) {
    Step(30, 0.01);  // 0.3 s since the last pulse
    VibroController::Vibrate(Power::HEAVY);
    EXPECT_EQ(Pulses(), 1u);
    Step(20, 0.01);  // 0.2 s later: too soon
    VibroController::Vibrate(Power::LIGHT);
    EXPECT_EQ(Pulses(), 1u);
    // The refused call did not restart the cooldown: 0.2 s + 0.1 s is counted from the HEAVY
    // pulse.
    Step(10, 0.01);  // 0.3 s after the first
    VibroController::Vibrate(Power::MEDIUM);
    ASSERT_EQ(Pulses(), 2u);
    EXPECT_EQ(platform->Pulses(), (std::vector{Engine::HapticStrength::Heavy, Engine::HapticStrength::Medium}));
}

TEST_F(VibroControllerTest, OffMeansNoPulse) {
    VibroController::SetEnabled(false);
    Step(60);
    VibroController::Vibrate(Power::HEAVY);
    EXPECT_EQ(Pulses(), 0u);
    EXPECT_FALSE(VibroController::IsEnabled());
}

TEST_F(VibroControllerTest, GameTimeCountsNotRealTime) {
    Engine::Time::SetTimeScale(0);
    Step(60);
    VibroController::Vibrate(Power::LIGHT);
    EXPECT_EQ(Pulses(), 0u);
}
