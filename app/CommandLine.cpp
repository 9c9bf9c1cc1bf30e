#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace KordanApp {

const char* Usage() {
    return "usage: kordan [--headless] [--data-dir DIR] [--seed N] [--scene Loading|Lobby|Combat] [--lang en|ru] "
           "[--ads ok|none|fail|dismiss] [--screenshot FILE] [--frames N] [--autoplay N [--minutes-between-rounds M]] [--check-content] [--list-notifications] [--showcase BLUEPRINT] [--physics-debug] [--help]";
}

namespace {
template <class T>
bool Number(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    bool minutesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--check-content") o.checkContent = true;
        else if (a == "--list-notifications") o.listNotifications = true;
        else if (a == "--physics-debug") o.physicsDebug = true;
        else if (a == "--showcase") { if (!value(v)) return std::nullopt; o.showcase = v; }
        else if (a == "--data-dir") { if (!value(v)) return std::nullopt; o.dataDir = v; }
        else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v != "Loading" && v != "Lobby" && v != "Combat") { error = "unknown scene " + std::string(v); return std::nullopt; }
            o.scene = v;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "en" && v != "ru") { error = "unknown language " + std::string(v); return std::nullopt; }
            o.lang = v;
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            using R = Engine::RewardedVideoResult;
            if (v == "ok") o.ads = {true, R::FinishedSuccess};
            else if (v == "none") o.ads = {false, R::FinishedFailure};
            else if (v == "fail") o.ads = {true, R::FinishedFailure};
            else if (v == "dismiss") o.ads = {true, R::Dismissed};
            else { error = "--ads takes ok, none, fail or dismiss"; return std::nullopt; }
        } else if (a == "--screenshot") { if (!value(v)) return std::nullopt; o.screenshot = v; }
        else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!Number(v, s)) { error = "--seed takes a whole number"; return std::nullopt; }
            o.seed = s;
        } else if (a == "--frames" || a == "--autoplay") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            if (!Number(v, n) || n < 0) { error = std::string(a) + " takes a whole number of 0 or more"; return std::nullopt; }
            (a == "--frames" ? o.frames : o.autoplay) = n;
        } else if (a == "--minutes-between-rounds") {
            double m = 0;
            if (!value(v)) return std::nullopt;
            if (!Number(v, m) || !std::isfinite(m) || m < 0) {
                error = "--minutes-between-rounds takes a number of minutes, 0 or more";
                return std::nullopt;
            }
            o.minutesBetweenRounds = m;
            minutesGiven = true;
        } else {
            error = "unknown argument " + std::string(a);
            return std::nullopt;
        }
        if (o.dataDir.empty() && a == "--data-dir") { error = "--data-dir needs a directory"; return std::nullopt; }
    }
    if (minutesGiven && o.autoplay == 0) {
        error = "--minutes-between-rounds goes with --autoplay";
        return std::nullopt;
    }
    return o;
}

std::string DataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kordan";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/kordan";
    return ".kordan";
}

}  // namespace KordanApp
