/*
 * Checks date formatting, strict parsing, calendar arithmetic and the replaceable wall clock.
 * Parsing gives an empty result for bad text, so tests check it before use. Only the last test
 * touches shared state, the clock in use.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Engine;

TEST(DateTimeTest, TextFormsRoundTrip) {
    DateTime t(2026, 3, 7, 9, 5, 4, 250, DateTime::Kind::Utc);
    EXPECT_EQ(t.Format("MM/dd/yyyy HH:mm:ss"), "03/07/2026 09:05:04");
    EXPECT_EQ(t.Format("MM/dd/yyyy HH:mm"), "03/07/2026 09:05");
    // The fraction has seven digits, so 250 ms is written as 2500000.
    EXPECT_EQ(t.ToIso8601(), "2026-03-07T09:05:04.2500000Z");
    auto back = DateTime::ParseIso8601(t.ToIso8601());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
    EXPECT_EQ(back->GetKind(), DateTime::Kind::Utc);
    auto p = DateTime::ParseExact("12/31/1999 23:59", "MM/dd/yyyy HH:mm");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Year(), 1999);
    EXPECT_EQ(p->Minute(), 59);
}

TEST(DateTimeTest, RejectsTextThatDoesNotMatchExactly) {
    // Among these are a month 13, a 30 February, missing leading zeros, text left over after the
    // pattern, and an hour 24.
    for (const char* bad : {"", "13/01/2020 10:00", "02/30/2020 10:00", "1/2/2020 10:00", "01/02/2020 10:00:00",
                            "01/02/2020 24:00", "garbage"})
        EXPECT_FALSE(DateTime::ParseExact(bad, "MM/dd/yyyy HH:mm")) << bad;
}

TEST(DateTimeTest, ArithmeticAndZeroDate) {
    DateTime zero;
    EXPECT_EQ(zero.Year(), 1);
    EXPECT_TRUE(zero.IsZero());
    DateTime a(2024, 2, 28, 23, 0, 0);
    // 2024 is a leap year: 25 hours from 23:00 on 28 February pass over the 29th and end at
    // midnight on 1 March.
    DateTime b = a.AddHours(25);
    EXPECT_EQ(b.Day(), 1);
    EXPECT_EQ(b.Month(), 3);
    EXPECT_DOUBLE_EQ(b.SecondsSince(a), 25 * 3600.0);
}

TEST(DateTimeTest, LocalTimeUsesTheClocksOffset) {
    // The offset is in seconds: 22:30 UTC plus three hours is 01:30 on the next day.
    auto clock = std::make_shared<ManualWallClock>(DateTime(2026, 1, 1, 22, 30, 0, 0, DateTime::Kind::Utc), 3 * 3600);
    WallClock::Use(clock);
    EXPECT_EQ(WallClock::Now().Format("MM/dd/yyyy HH:mm"), "01/02/2026 01:30");
    EXPECT_EQ(WallClock::Now().ToUniversalTime(), WallClock::UtcNow());
    // There is no fixture to clean up here, so the test itself takes its clock out of use.
    WallClock::Use(nullptr);
}
