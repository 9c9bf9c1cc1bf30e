/*
 * Represents a date and time as 100-nanosecond ticks since 0001-01-01, plus a kind that tells UTC,
 * local and unspecified values apart. Calendar and clock fields are computed from the ticks on
 * demand. Formatting and parsing walk a pattern of tokens, and the ISO 8601 routines build on
 * them. The current time and the local offset come from one replaceable clock, which the
 * conversions between UTC and local time consult.
 */
#include "engine/core/DateTime.h"

#include <date/date.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {
namespace {
using namespace std::chrono;
// A day has 86,400 seconds throughout; as in Unix time, leap seconds are not counted.
constexpr std::int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochDays = 719162;

// The date library counts days from 1970-01-01, so the constant moves the origin: 0001-01-01 gives
// 0 and 1970-01-01 gives 719162.
std::int64_t DaysFromCivil(int y, int m, int d) {
    auto days =
        date::sys_days(date::year(y) / date::month(static_cast<unsigned>(m)) / date::day(static_cast<unsigned>(d)));
    return days.time_since_epoch().count() + UnixEpochDays;
}
date::year_month_day CivilFromTicks(std::int64_t ticks) {
    std::int64_t days = ticks / TicksPerDay - UnixEpochDays;
    return date::year_month_day(date::sys_days(date::days(days)));
}
bool ValidDate(int y, int m, int d) {
    // Ranges are checked first because negative numbers would wrap in the unsigned casts below,
    // and ok() alone would accept years outside 1 to 9999.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return date::year_month_day(date::year(y), date::month(static_cast<unsigned>(m)),
                                date::day(static_cast<unsigned>(d)))
        .ok();
}

class SystemWallClock final : public IWallClock {
public:
    DateTime UtcNow() override {
        // system_clock counts from 1970; one microsecond is ten ticks.
        auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        return DateTime::FromTicks(UnixEpochDays * TicksPerDay + us * 10, DateTime::Kind::Utc);
    }
    int LocalOffsetSeconds(const DateTime& utc) override {
        // Rounds down rather than toward zero, so an instant before 1970 falls in the second that
        // contains it: -0.5 becomes -1, not 0.
        std::time_t t = static_cast<std::time_t>(std::floor(utc.UnixSeconds()));
        std::tm local{};
        localtime_r(&t, &local);
        // tm_gmtoff is seconds east of UTC with daylight saving included, so UTC+2 gives 7200.
        return static_cast<int>(local.tm_gmtoff);
    }
};

// Built on first use, so a call made during another file's static initialisation still finds a
// clock.
std::shared_ptr<IWallClock>& Source() {
    static std::shared_ptr<IWallClock> s = std::make_shared<SystemWallClock>();
    return s;
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind)
    : kind_(kind) {
    if (!ValidDate(year, month, day)) return;  // an impossible date reads as the zero date
    // The LL factors keep the sum in 64 bits, as the ticks of a few minutes already exceed an int.
    // The time parts are not range-checked: hour 24 lands on the next day's midnight.
    ticks_ = DaysFromCivil(year, month, day) * TicksPerDay +
             ((hour * 3600LL + minute * 60LL + second) * 1000LL + millisecond) * 10'000LL;
}

DateTime DateTime::FromUnixSeconds(double seconds, Kind kind) {
    return FromTicks(UnixEpochDays * TicksPerDay + static_cast<std::int64_t>(std::llround(seconds * TicksPerSecond)),
                     kind);
}
int DateTime::Year() const { return static_cast<int>(CivilFromTicks(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilFromTicks(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilFromTicks(ticks_).day())); }
// Each clock field takes the remainder within the next larger unit and divides by its own.
// 13:45:30 is 49,530 seconds into the day: 49530 / 3600 is hour 13, and the remaining 2730 / 60 is
// minute 45.
int DateTime::Hour() const { return static_cast<int>((ticks_ % TicksPerDay) / (TicksPerSecond * 3600)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ % (TicksPerSecond * 3600)) / (TicksPerSecond * 60)); }
int DateTime::Second() const { return static_cast<int>((ticks_ % (TicksPerSecond * 60)) / TicksPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>((ticks_ % TicksPerSecond) / 10'000); }
// From about 1998 on, the tick difference exceeds 2^53 and a double can no longer hold each tick,
// so compare ticks where exact equality matters.
double DateTime::UnixSeconds() const {
    return static_cast<double>(ticks_ - UnixEpochDays * TicksPerDay) / TicksPerSecond;
}
DateTime DateTime::AddSeconds(double s) const {
    return FromTicks(ticks_ + static_cast<std::int64_t>(std::llround(s * TicksPerSecond)), kind_);
}
DateTime DateTime::ToUniversalTime() const {
    // An unspecified time is taken as UTC already: its ticks stay and only the kind changes.
    if (kind_ != Kind::Local) return FromTicks(ticks_, Kind::Utc);
    // The offset is looked up at the approximate UTC instant, which is exact outside the hour
    // around a daylight-saving change.
    auto approx = FromTicks(ticks_, Kind::Utc);
    return FromTicks(ticks_ - WallClock::LocalOffsetSeconds(approx) * TicksPerSecond, Kind::Utc);
}
DateTime DateTime::ToLocalTime() const {
    if (kind_ == Kind::Local) return *this;
    // The ticks are read as UTC here, for an unspecified kind too. With an offset of +2 hours,
    // 12:00 becomes 14:00.
    return FromTicks(ticks_ + WallClock::LocalOffsetSeconds(*this) * TicksPerSecond, Kind::Local);
}

// Tokens are case-sensitive ("MM" is the month, "mm" the minute), and a character that starts no
// token is copied as it stands.
std::string DateTime::Format(std::string_view p) const {
    std::string out;
    auto ymd = CivilFromTicks(ticks_);
    for (std::size_t i = 0; i < p.size();) {
        auto starts = [&](std::string_view tok) { return p.substr(i, tok.size()) == tok; };
        if (starts("yyyy")) {
            out += fmt::format("{:04}", static_cast<int>(ymd.year()));
            i += 4;
        } else if (starts("MM")) {
            out += fmt::format("{:02}", static_cast<unsigned>(ymd.month()));
            i += 2;
        } else if (starts("dd")) {
            out += fmt::format("{:02}", static_cast<unsigned>(ymd.day()));
            i += 2;
        } else if (starts("HH")) {
            out += fmt::format("{:02}", Hour());
            i += 2;
        } else if (starts("mm")) {
            out += fmt::format("{:02}", Minute());
            i += 2;
        } else if (starts("ss")) {
            out += fmt::format("{:02}", Second());
            i += 2;
        } else if (starts("fffffff")) {
            // Tested before "fff", which would otherwise match the first three letters of the
            // seven.
            out += fmt::format("{:07}", ticks_ % TicksPerSecond);
            i += 7;
        } else if (starts("fff")) {
            out += fmt::format("{:03}", Millisecond());
            i += 3;
        } else {
            out += p[i];
            ++i;
        }
    }
    return out;
}

// Walks pattern and text together, i through p and t through text. Parts the pattern lacks keep
// their defaults, so "02:30" read with "HH:mm" gives 0001-01-01 02:30; ParseIso8601 relies on that
// for offsets.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view p, Kind kind) {
    int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    std::int64_t frac = 0;
    std::size_t t = 0;
    // Takes exactly the given number of digits, with no sign or space, and moves t only on
    // success. "5/1/2024" therefore fails at "MM", since '/' is no digit.
    auto number = [&](std::size_t digits, auto& out) {
        if (t + digits > text.size()) return false;
        long long v = 0;
        for (std::size_t k = 0; k < digits; ++k) {
            char c = text[t + k];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        t += digits;
        return true;
    };
    for (std::size_t i = 0; i < p.size();) {
        auto starts = [&](std::string_view tok) { return p.substr(i, tok.size()) == tok; };
        bool ok = true;
        if (starts("yyyy")) {
            ok = number(4, y);
            i += 4;
        } else if (starts("MM")) {
            ok = number(2, mo);
            i += 2;
        } else if (starts("dd")) {
            ok = number(2, d);
            i += 2;
        } else if (starts("HH")) {
            ok = number(2, h);
            i += 2;
        } else if (starts("mm")) {
            ok = number(2, mi);
            i += 2;
        } else if (starts("ss")) {
            ok = number(2, s);
            i += 2;
        } else if (starts("fffffff")) {
            ok = number(7, frac);
            i += 7;
        } else if (starts("fff")) {
            ok = number(3, frac);
            // Milliseconds to ticks: "250" gives 2,500,000.
            frac *= 10'000;
            i += 3;
        } else {
            ok = t < text.size() && text[t] == p[i];
            ++t;
            ++i;
        }
        if (!ok) return std::nullopt;
    }
    // Leftover text is refused. The date must be checked before the constructor, which would turn
    // an impossible one into the zero date instead of a failure.
    if (t != text.size() || !ValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    DateTime r(y, mo, d, h, mi, s, 0, kind);
    // Added apart from the constructor, which takes whole milliseconds and would lose the last
    // four of seven digits.
    r.ticks_ += frac;
    return r;
}

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text) {
    // Text without seconds runs out at the second ':' and falls through to the shorter pattern.
    // Both read the month before the day.
    if (auto r = ParseExact(text, "MM/dd/yyyy HH:mm:ss")) return r;
    return ParseExact(text, "MM/dd/yyyy HH:mm");
}

std::string DateTime::ToIso8601() const {
    std::string s = Format("yyyy-MM-ddTHH:mm:ss.fffffff");
    if (kind_ == Kind::Utc) return s + "Z";
    if (kind_ == Kind::Local) {
        // The clock expects a UTC instant, so the local value is converted first.
        int off = WallClock::LocalOffsetSeconds(ToUniversalTime());
        // The sign is written apart, so hours and minutes come from a positive number: -12,600
        // seconds gives "-03:30".
        int a = off < 0 ? -off : off;
        return s + fmt::format("{}{:02}:{:02}", off < 0 ? '-' : '+', a / 3600, (a / 60) % 60);
    }
    return s;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    // Date and time, optional fraction of 1 to 7 digits, then Z, an offset or nothing.
    if (text.size() < 19) return std::nullopt;
    auto base = ParseExact(text.substr(0, 19), "yyyy-MM-ddTHH:mm:ss");
    if (!base) return std::nullopt;
    std::size_t i = 19;
    std::int64_t frac = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int digits = 0;
        // An eighth digit is left in the rest of the text, where it matches no zone form, and the
        // whole text is refused.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 7) {
            frac = frac * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction to ticks: ".25" reads as 25 and becomes 2,500,000.
        for (; digits < 7; ++digits) frac *= 10;
    }
    std::int64_t ticks = base->Ticks() + frac;
    std::string_view rest = text.substr(i);
    if (rest.empty()) return FromTicks(ticks, Kind::Unspecified);
    if (rest == "Z") return FromTicks(ticks, Kind::Utc);
    if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
        auto hm = ParseExact(rest.substr(1), "HH:mm");
        if (!hm) return std::nullopt;
        // The parsed offset is a time on 0001-01-01; taking off that midnight leaves its length in
        // ticks.
        std::int64_t offTicks = hm->Ticks() - DateTime(1, 1, 1).Ticks();
        // A '+' offset is ahead of UTC and is subtracted: 14:00+02:00 is 12:00 UTC.
        ticks += rest[0] == '+' ? -offTicks : offTicks;
        // The instant is kept but the text's own offset is not: the result is in the current
        // clock's local time.
        return FromTicks(ticks, Kind::Utc).ToLocalTime();
    }
    return std::nullopt;
}

DateTime WallClock::UtcNow() { return Source()->UtcNow(); }
DateTime WallClock::Now() { return UtcNow().ToLocalTime(); }
int WallClock::LocalOffsetSeconds(const DateTime& utc) { return Source()->LocalOffsetSeconds(utc); }
void WallClock::Use(std::shared_ptr<IWallClock> clock) {
    // Passing nullptr brings the system clock back.
    Source() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

}  // namespace Engine
