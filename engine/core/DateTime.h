// DateTime: a calendar instant counted in 100 ns ticks from 0001-01-01 00:00, marked UTC,
// local or unspecified, with the few text forms the game stores. WallClock gives the
// current UTC and local time through a replaceable source, so tests move the calendar.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DateTime {
public:
    enum class Kind { Unspecified, Utc, Local };
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    constexpr DateTime() = default;  // the zero date: 0001-01-01 00:00:00
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             Kind kind = Kind::Unspecified);
    static constexpr DateTime FromTicks(std::int64_t ticks, Kind kind = Kind::Unspecified) {
        DateTime d;
        d.ticks_ = ticks;
        d.kind_ = kind;
        return d;
    }
    static DateTime FromUnixSeconds(double seconds, Kind kind = Kind::Utc);

    std::int64_t Ticks() const { return ticks_; }
    Kind GetKind() const { return kind_; }
    bool IsZero() const { return ticks_ == 0; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    double UnixSeconds() const;

    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    // Seconds from other to this.
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(ticks_ - other.ticks_) / TicksPerSecond;
    }
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Custom form with the tokens yyyy MM dd HH mm ss fff fffffff; other characters are literal.
    std::string Format(std::string_view pattern) const;
    // Parses exactly that form; nullopt when the text does not match or a field is out of range.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              Kind kind = Kind::Unspecified);
    // The general culture-invariant form "MM/dd/yyyy HH:mm:ss".
    std::string ToGeneralString() const { return Format("MM/dd/yyyy HH:mm:ss"); }
    static std::optional<DateTime> ParseGeneral(std::string_view text);
    // ISO 8601 round-trip form, "yyyy-MM-ddTHH:mm:ss.fffffffZ" for UTC ("Z" left out when
    // unspecified, the local offset appended for local times).
    std::string ToIso8601() const;
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }

private:
    std::int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
};

// Source of the current time; the system one by default.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual DateTime UtcNow() = 0;
    // Offset of local time from UTC at that UTC instant, in seconds.
    virtual int LocalOffsetSeconds(const DateTime& utc) = 0;
};

// A clock that stands still until moved; for tests and the stepped autoplay.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(DateTime utc, int localOffsetSeconds = 0) : now_(utc), offset_(localOffsetSeconds) {}
    DateTime UtcNow() override { return now_; }
    int LocalOffsetSeconds(const DateTime&) override { return offset_; }
    void Set(DateTime utc) { now_ = utc; }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }
    void SetOffset(int seconds) { offset_ = seconds; }

private:
    DateTime now_;
    int offset_;
};

class WallClock {
public:
    static DateTime UtcNow();
    static DateTime Now();  // local time
    static int LocalOffsetSeconds(const DateTime& utc);
    // Replaces the source; nullptr restores the system clock.
    static void Use(std::shared_ptr<IWallClock> clock);
};

}  // namespace Engine
