/*
 * Checks that pulses without a window are recorded up to a limit, past which the oldest are
 * dropped.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"

using namespace Engine;

TEST(HapticsTest, HeadlessPulsesAreRecordedAndBounded) {
    // The record is static and may hold pulses from earlier tests.
    Haptics::ClearRecorded();
    Haptics::Pulse(HapticStrength::Light);
    EXPECT_FALSE(Haptics::HasDevice());  // no window, no hardware
    for (std::size_t i = 0; i < Haptics::MaxRecorded + 10; ++i) Haptics::Pulse(HapticStrength::Heavy);
    EXPECT_EQ(Haptics::Recorded().size(), Haptics::MaxRecorded);
    EXPECT_EQ(Haptics::Recorded().front().strength, HapticStrength::Heavy);  // the oldest went first
    Haptics::ClearRecorded();
    EXPECT_TRUE(Haptics::Recorded().empty());
}
