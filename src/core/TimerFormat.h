// TimerFormat: the text forms of durations. Seconds are turned into a duration rounded to
// milliseconds; its days are unbounded, hours 0..23, minutes and seconds 0..59. The unit
// suffixes (days, hours, minutes, seconds) start as "d", "h", "m", "s"; the language manager
// replaces them with localised ones.
#pragma once
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace Plumora {

class TimerFormat {
public:
    using Duration = std::chrono::milliseconds;
    static inline std::vector<std::string> TimeIds{"d", "h", "m", "s"};

    // The largest non-zero unit of days, hours, minutes, else seconds: "1d", "5h", "3m", "20s".
    static std::string OneDigitTime(double s);
    // That unit and the next smaller one, unpadded: "1d 5h", "5h 3m", "3m 20s", "0m 20s".
    static std::string ShortTime_ZeroesFree(double s);
    // The same pair padded to two digits: "01d 05h", "00m 20s".
    static std::string ShortTime(double s);
    static std::string ShortTime(Duration sec, const std::vector<std::string>& timePostfixes);
    // All four units with days, else the last three: "01d 05h 03m 20s", "00h 00m 20s".
    static std::string LongTime(double s);
    static std::string LongTime(Duration sec, const std::vector<std::string>& timePostfixes);
    // "DD:HH:MM:SS", "HH:MM:SS" or "MM:SS", without suffixes.
    static std::string TimeWithoutLocale(double s);
    // Takes the suffixes only when there are at least four.
    static void SetTimePostfixes(const std::vector<std::string>& postfixes);

    // Seconds as a duration rounded to milliseconds.
    static Duration ToDuration(double s);
};

}  // namespace Plumora
