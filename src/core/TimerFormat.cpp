/*
 * Turns a length of time into display text. The overloads taking seconds pass through ToDuration,
 * which rounds and bounds the number; Split then cuts the milliseconds into units, and each
 * formatter picks the units to print. Suffixes are looked up by unit index, 0 for days to 3 for
 * seconds, in the shared TimeIds list or in the list the caller passes.
 */
#include "core/TimerFormat.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace Plumora {
namespace {
struct Parts {
    long long days;
    int hours, minutes, seconds;
};

// 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds. A part of a second is dropped,
// so 999 ms reads as 0 seconds.
Parts Split(TimerFormat::Duration d) {
    long long ms = d.count();
    long long totalSeconds = ms / 1000;  // toward zero, like the components of a time span
    Parts p{};
    p.days = totalSeconds / 86400;
    p.hours = static_cast<int>(totalSeconds / 3600 % 24);
    p.minutes = static_cast<int>(totalSeconds / 60 % 60);
    p.seconds = static_cast<int>(totalSeconds % 60);
    return p;
}

// At least two digits, the sign in front of them.
std::string D2(long long v) {
    // The width in the format counts the sign as well, so -5 would come out as "-5"; formatting
    // the positive number gives "-05".
    if (v < 0) return "-" + fmt::format("{:02}", -v);
    return fmt::format("{:02}", v);
}

// A list that is too short yields a number without a suffix instead of a read past its end.
const std::string& Postfix(const std::vector<std::string>& p, std::size_t i) {
    static const std::string none;
    return i < p.size() ? p[i] : none;
}

// The largest unit with a positive value (0 days, 1 hours, 2 minutes) and the next one.
int LeadingUnit(const Parts& p) {
    // Stops at minutes, so unit + 1 is at most 3 and the callers can print a following unit even
    // for 20 seconds.
    if (p.days > 0) return 0;
    if (p.hours > 0) return 1;
    return 2;
}

long long Value(const Parts& p, int unit) {
    switch (unit) {
        case 0:
            return p.days;
        case 1:
            return p.hours;
        case 2:
            return p.minutes;
        default:
            return p.seconds;
    }
}
}  // namespace

TimerFormat::Duration TimerFormat::ToDuration(double s) {
    // Under the default rounding mode halves go to the even neighbour: 0.0625 s is 62.5 ms and
    // becomes 62.
    double ms = std::nearbyint(s * 1000.0);
    constexpr double limit = static_cast<double>(std::numeric_limits<long long>::max() / 2);
    // NaN and both infinities count as zero. The bounds below keep the conversion to an integer
    // defined, since a double outside the range of long long may not be cast.
    if (!std::isfinite(ms)) ms = 0;
    if (ms > limit) ms = limit;
    if (ms < -limit) ms = -limit;
    return Duration(static_cast<long long>(ms));
}

std::string TimerFormat::OneDigitTime(double s) {
    Parts p = Split(ToDuration(s));
    // Smaller units are dropped, not rounded: 90 seconds give "1m". Zero falls through to "0s".
    int unit = p.days > 0 ? 0 : p.hours > 0 ? 1 : p.minutes > 0 ? 2 : 3;
    return fmt::format("{}{}", Value(p, unit), Postfix(TimeIds, static_cast<std::size_t>(unit)));
}

std::string TimerFormat::ShortTime_ZeroesFree(double s) {
    Parts p = Split(ToDuration(s));
    int u = LeadingUnit(p);
    return fmt::format("{}{} {}{}", Value(p, u), Postfix(TimeIds, static_cast<std::size_t>(u)), Value(p, u + 1),
                       Postfix(TimeIds, static_cast<std::size_t>(u + 1)));
}

std::string TimerFormat::ShortTime(double s) { return ShortTime(ToDuration(s), TimeIds); }

std::string TimerFormat::ShortTime(Duration sec, const std::vector<std::string>& timePostfixes) {
    Parts p = Split(sec);
    int u = LeadingUnit(p);
    return D2(Value(p, u)) + Postfix(timePostfixes, static_cast<std::size_t>(u)) + " " + D2(Value(p, u + 1)) +
           Postfix(timePostfixes, static_cast<std::size_t>(u + 1));
}

std::string TimerFormat::LongTime(double s) { return LongTime(ToDuration(s), TimeIds); }

std::string TimerFormat::LongTime(Duration sec, const std::vector<std::string>& timePostfixes) {
    Parts p = Split(sec);
    std::string tail = D2(p.hours) + Postfix(timePostfixes, 1) + " " + D2(p.minutes) + Postfix(timePostfixes, 2) + " " +
                       D2(p.seconds) + Postfix(timePostfixes, 3);
    if (p.days > 0) return D2(p.days) + Postfix(timePostfixes, 0) + " " + tail;
    return tail;
}

std::string TimerFormat::TimeWithoutLocale(double s) {
    Parts p = Split(ToDuration(s));
    // The form widens at each full unit: 3599 seconds give "59:59", 3600 give "01:00:00".
    if (p.days > 0) return D2(p.days) + ":" + D2(p.hours) + ":" + D2(p.minutes) + ":" + D2(p.seconds);
    if (p.hours > 0) return D2(p.hours) + ":" + D2(p.minutes) + ":" + D2(p.seconds);
    return D2(p.minutes) + ":" + D2(p.seconds);
}

void TimerFormat::SetTimePostfixes(const std::vector<std::string>& postfixes) {
    // A shorter list leaves the present suffixes in force, as unit indexes run up to 3.
    if (postfixes.size() >= 4) TimeIds = postfixes;
}

}  // namespace Plumora
