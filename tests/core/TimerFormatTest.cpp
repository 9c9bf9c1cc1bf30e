/*
 * Checks the texts made from a length of time for timers, from a single unit up to days, hours,
 * minutes and seconds. One table runs the same lengths through the five forms; the other tests
 * cover unit suffixes, given globally or per call, and odd numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/TimerFormat.h"

using Plumora::TimerFormat;

namespace {
constexpr double kDay = 86400, kHour = 3600, kMin = 60;

struct TimerFormatTest : ::testing::Test {
    // TimeIds is static and outlives a test. Resetting it before and after keeps the suffixes set
    // in one test out of the next.
    void SetUp() override { TimerFormat::TimeIds = {"d", "h", "m", "s"}; }
    void TearDown() override { TimerFormat::TimeIds = {"d", "h", "m", "s"}; }
};
}  // namespace

TEST_F(TimerFormatTest, EveryFormAsItsTable) {
    struct Case {
        double s;
        // `one` shows the largest unit in use, `free` and `shortForm` two units without and with
        // padding. `longForm` always starts at hours or above, and `plain` at minutes or above;
        // larger units are added when needed.
        const char *one, *free, *shortForm, *longForm, *plain;
    } cases[] = {
        {kDay + 5 * kHour + 3 * kMin + 20, "1d", "1d 5h", "01d 05h", "01d 05h 03m 20s", "01:05:03:20"},
        {5 * kHour + 3 * kMin + 20, "5h", "5h 3m", "05h 03m", "05h 03m 20s", "05:03:20"},
        {3 * kMin + 20, "3m", "3m 20s", "03m 20s", "00h 03m 20s", "03:20"},
        {20, "20s", "0m 20s", "00m 20s", "00h 00m 20s", "00:20"},
        {59, "59s", "0m 59s", "00m 59s", "00h 00m 59s", "00:59"},
        {3600, "1h", "1h 0m", "01h 00m", "01h 00m 00s", "01:00:00"},
        {100 * kDay, "100d", "100d 0h", "100d 00h", "100d 00h 00m 00s", "100:00:00:00"},
        {0, "0s", "0m 0s", "00m 00s", "00h 00m 00s", "00:00"},
        {59.9996, "1m", "1m 0s", "01m 00s", "00h 01m 00s", "01:00"},  // rounds to 60.000 s
        {59.9994, "59s", "0m 59s", "00m 59s", "00h 00m 59s", "00:59"},
        {kDay, "1d", "1d 0h", "01d 00h", "01d 00h 00m 00s", "01:00:00:00"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(TimerFormat::OneDigitTime(c.s), c.one) << c.s;
        EXPECT_EQ(TimerFormat::ShortTime_ZeroesFree(c.s), c.free) << c.s;
        EXPECT_EQ(TimerFormat::ShortTime(c.s), c.shortForm) << c.s;
        EXPECT_EQ(TimerFormat::LongTime(c.s), c.longForm) << c.s;
        EXPECT_EQ(TimerFormat::TimeWithoutLocale(c.s), c.plain) << c.s;
    }
}

TEST_F(TimerFormatTest, SuffixesAndOverloads) {
    TimerFormat::SetTimePostfixes({"д", "ч", "м"});  // too few: ignored
    EXPECT_EQ(TimerFormat::OneDigitTime(20), "20s");
    // A fifth entry is harmless; the first four are used.
    TimerFormat::SetTimePostfixes({"д", "ч", "м", "с", "extra"});
    EXPECT_EQ(TimerFormat::ShortTime_ZeroesFree(3 * kMin + 20), "3м 20с");
    EXPECT_EQ(TimerFormat::TimeWithoutLocale(3 * kMin + 20), "03:20");  // no suffixes at all

    std::vector<std::string> mine{"D", "H", "M", "S"};
    // A list passed with the call replaces TimeIds for that call only.
    EXPECT_EQ(TimerFormat::ShortTime(std::chrono::milliseconds(5 * 3600 * 1000 + 3 * 60000), mine), "05H 03M");
    EXPECT_EQ(TimerFormat::LongTime(std::chrono::milliseconds(2 * 86400000LL + 1000), mine), "02D 00H 00M 01S");
    EXPECT_EQ(TimerFormat::LongTime(std::chrono::milliseconds(1000), {"x"}), "00 00 01");  // missing entries are empty
}

TEST_F(TimerFormatTest, OddInputDoesNotBreak) {
    EXPECT_EQ(TimerFormat::ShortTime(-20), "00m -20s");
    EXPECT_EQ(TimerFormat::OneDigitTime(std::numeric_limits<double>::quiet_NaN()), "0s");
    // Far beyond any integer type, so only the presence of some text is checked, not its digits.
    EXPECT_FALSE(TimerFormat::LongTime(1e300).empty());
}
