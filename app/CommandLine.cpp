/*
 * Turns the argument list into an Options value and supplies the texts that tell the player what
 * can be asked for. Parse walks the arguments once, checking each value as it meets it, and tests
 * combinations of options only after the walk, so their order on the command line is free. Main
 * prints the error with Usage when Parse returns nothing, prints Help on request, and passes the
 * parsed options to DataDir to learn where the saves live. No state is kept between calls.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/web/WebMainLoop.h"

namespace KordanApp {

// The text is kept by hand, apart from Help and the branches of Parse, so an option added or
// renamed there has to be changed here and in Help as well. It ends without a newline because main
// adds one when printing.
const char* Usage() {
    return "usage: kordan [--headless] [--renderer auto|gpu|software] [--data-dir DIR] [--seed N] [--scene "
           "Loading|Lobby|Combat] [--lang en|ru] "
           "[--ads ok|none|fail|dismiss] [--screenshot FILE] [--frames N] [--autoplay N [--minutes-between-rounds M] "
           "[--roulette stop|decline] [--offer watch|skip]] [--check-content] [--check-saves] [--list-notifications] "
           "[--showcase BLUEPRINT] [--physics-debug] [--open-garage] [--open-panel row|info|reward|settings] [--admin] "
           "[--gestures FILE] "
           "[--tasks] "
           "[--tournament [--blueprints A,B,...] "
           "[--rounds K] [--jobs J] [--out DIR]] [--screens DIR] [--help]";
}

const char* Help() {
    return "usage: kordan [options]\n"
           "  --headless                  play without a window (nothing is drawn unless a screenshot is asked for)\n"
           "  --renderer auto|gpu|software  draw the window with the GPU, or in software with no GL driver loaded "
           "(auto: software when the machine has no GPU)\n"
           "  --data-dir DIR              keep the saves in DIR (default $XDG_DATA_HOME/kordan or "
           "~/.local/share/kordan)\n"
           "  --seed N                    seed every random draw, so a run can be repeated\n"
           "  --scene Loading|Lobby|Combat  start in that scene (default Loading); Combat fights its test cars\n"
           "  --lang en|ru                play this run in English or Russian, whatever language was saved\n"
           "  --ads ok|none|fail|dismiss  how rewarded videos answer: watched, none available, failing, closed early\n"
           "  --screenshot FILE           write a frame as PNG: after --frames, else on reaching the lobby\n"
           "  --frames N                  play N frames (60 a second) and stop\n"
           "  --autoplay N                play N rounds headless on autopilot, one line per combat and a summary\n"
           "  --minutes-between-rounds M  with --autoplay: let M minutes pass between rounds\n"
           "  --roulette stop|decline     with --autoplay: stop the reward roulette (by video) or decline it\n"
           "  --offer watch|skip          with --autoplay: open a won box at once by video, or keep it for its slot\n"
           "  --check-content             check the configuration, templates and art, then exit\n"
           "  --check-saves               read every saved record in the data directory, change nothing, then exit\n"
           "  --list-notifications        print the reminders the last run left scheduled, with their local times\n"
           "  --showcase BLUEPRINT        show that blueprint's car driving on flat ground\n"
           "  --physics-debug             draw bodies and joints over the picture (F3 in a window)\n"
           "  --open-garage               open the garage on arrival in the lobby, as a tap on the car would\n"
           "  --open-panel row|info|reward|settings  the lobby with a box in each state and that panel open, on a "
           "profile in memory\n"
           "  --admin                     with --scene Lobby: the designers' garage, every part, designs saved as "
           "blueprints\n"
           "  --tasks                     on arrival in the lobby, open the screen of the day's tasks and the reward "
           "road\n"
           "  --gestures FILE             with --headless: play FILE's pointer steps (SECONDS down|move|up X Y "
           "[POINTER]) from the lobby\n"
           "  --tournament                play every pair of the general blueprint list; writes a win matrix\n"
           "  --blueprints A,B,...        with --tournament: only these blueprints\n"
           "  --rounds K                  with --tournament: fights per pair\n"
           "  --jobs J                    with --tournament: fights at once (default: every core)\n"
           "  --out DIR                   with --tournament: where the CSV and the picture go\n"
           "  --screens DIR               write the combat's screens as PNGs into DIR (a fresh profile; headless)\n"
           "  --help                      show this list";
}

namespace {
// Succeeds only if the whole text is a number: "12" passes, while "12x" stops at the x and is
// refused. On failure out may already hold the part that was read, so callers parse into a local
// and copy it to the options after the check.
template <class T>
bool Number(std::string_view s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // strtod, not from_chars: the browser build's C++ library parses no floating point.
        if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
        // strtod reads up to a terminating zero, which a string_view does not promise, hence the
        // copy.
        std::string text(s);
        char* end = nullptr;
        out = static_cast<T>(std::strtod(text.c_str(), &end));
        // Only full consumption is checked. Text such as "inf", "nan" or "1e999" passes as a
        // non-finite value, so a caller that needs a finite number must test for it.
        return end == text.c_str() + text.size();
    } else {
        // from_chars accepts no leading space or plus sign, and no minus for an unsigned type. A
        // value too large for T comes back as an error, not wrapped round.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

// Stops at the first bad argument and drops what was gathered so far. An option given twice keeps
// its last value. Help is only a flag here, so a bad argument after it still fails the parse.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    // These three remember that a dependent option was typed. The values alone cannot tell:
    // "--roulette stop" or "--rounds 2" leaves the same Options as the defaults.
    bool minutesGiven = false;
    bool policyGiven = false;
    bool tournamentGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the following argument as the value and moves i onto it, so the loop does not read
        // it again as an option. With "--seed 7" at positions 1 and 2, i becomes 2 here and the
        // loop goes on at 3. A following argument that starts with dashes is taken as the value
        // too.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--check-saves")
            o.checkSaves = true;
        else if (a == "--list-notifications")
            o.listNotifications = true;
        else if (a == "--physics-debug")
            o.physicsDebug = true;
        else if (a == "--open-garage")
            o.openGarage = true;
        else if (a == "--admin")
            o.admin = true;
        else if (a == "--tasks")
            o.tasks = true;
        else if (a == "--open-panel") {
            if (!value(v)) return std::nullopt;
            if (v != "row" && v != "info" && v != "reward" && v != "settings") {
                error = "--open-panel takes row, info, reward or settings";
                return std::nullopt;
            }
            o.openPanel = v;
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            using K = Engine::RendererKind;
            if (v == "auto")
                o.renderer = K::Auto;
            else if (v == "gpu")
                o.renderer = K::Gpu;
            else if (v == "software")
                o.renderer = K::Software;
            else {
                error = "--renderer takes auto, gpu or software";
                return std::nullopt;
            }
        } else if (a == "--showcase") {
            if (!value(v)) return std::nullopt;
            o.showcase = v;
        } else if (a == "--gestures") {
            if (!value(v)) return std::nullopt;
            o.gestures = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            // Names match by exact case, so "lobby" is refused.
            if (v != "Loading" && v != "Lobby" && v != "Combat") {
                error = "unknown scene " + std::string(v);
                return std::nullopt;
            }
            o.scene = v;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "en" && v != "ru") {
                error = "unknown language " + std::string(v);
                return std::nullopt;
            }
            o.lang = v;
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            using R = Engine::RewardedVideoResult;
            // "none" and "fail" carry the same result and differ only in the first flag: no video
            // to offer, against one that is offered and then fails.
            if (v == "ok")
                o.ads = {true, R::FinishedSuccess};
            else if (v == "none")
                o.ads = {false, R::FinishedFailure};
            else if (v == "fail")
                o.ads = {true, R::FinishedFailure};
            else if (v == "dismiss")
                o.ads = {true, R::Dismissed};
            else {
                error = "--ads takes ok, none, fail or dismiss";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--screens") {
            if (!value(v)) return std::nullopt;
            o.screens = v;
        } else if (a == "--seed") {
            // Unsigned 64-bit, so "-1" is refused. The option stays unset when not given, which
            // keeps a seed of 0 distinct from no seed.
            std::uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!Number(v, s)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--frames" || a == "--autoplay") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // Negative counts are refused because frames uses -1 for "not given". "--frames 0" is
            // a real request for no frames, while "--autoplay 0" is the same as leaving it out.
            if (!Number(v, n) || n < 0) {
                error = std::string(a) + " takes a whole number of 0 or more";
                return std::nullopt;
            }
            (a == "--frames" ? o.frames : o.autoplay) = n;
        } else if (a == "--tournament") {
            o.tournament = true;
        } else if (a == "--blueprints") {
            if (!value(v)) return std::nullopt;
            // A second --blueprints replaces the first list instead of adding to it.
            o.blueprints.clear();
            // Splits at commas and skips empty pieces. For "A,,B" the pieces start at 0, 2 and 3:
            // A is stored, the empty one at 2 is dropped, and at 3 no comma is found, so min makes
            // the end 4 and B is stored. Then at is 5, past the size, and the loop ends. A value
            // of only commas leaves the list empty, which means the whole general list.
            for (std::size_t at = 0; at <= v.size();) {
                std::size_t comma = std::min(v.find(',', at), v.size());
                if (comma > at) o.blueprints.emplace_back(v.substr(at, comma - at));
                at = comma + 1;
            }
            tournamentGiven = true;
        } else if (a == "--rounds" || a == "--jobs") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // At least 1 is required, so the 0 that jobs uses for every core comes only from
            // leaving the option out.
            if (!Number(v, n) || n < 1) {
                error = std::string(a) + " takes a whole number of 1 or more";
                return std::nullopt;
            }
            (a == "--rounds" ? o.rounds : o.jobs) = n;
            tournamentGiven = true;
        } else if (a == "--out") {
            if (!value(v)) return std::nullopt;
            o.out = v;
            tournamentGiven = true;
        } else if (a == "--roulette" || a == "--offer") {
            if (!value(v)) return std::nullopt;
            const bool bRoulette = a == "--roulette";
            // Each option has its own pair of words, so "--offer stop" is refused. Main compares
            // with just one word of each pair and takes anything else as the other choice, so a
            // misspelling has to be caught here.
            if (bRoulette ? v != "stop" && v != "decline" : v != "watch" && v != "skip") {
                error = bRoulette ? "--roulette takes stop or decline" : "--offer takes watch or skip";
                return std::nullopt;
            }
            (bRoulette ? o.roulette : o.offer) = v;
            policyGiven = true;
        } else if (a == "--minutes-between-rounds") {
            double m = 0;
            if (!value(v)) return std::nullopt;
            // The finite test is needed besides the sign test, since "nan" is not below 0 and
            // "inf" is above it.
            if (!Number(v, m) || !std::isfinite(m) || m < 0) {
                error = "--minutes-between-rounds takes a number of minutes, 0 or more";
                return std::nullopt;
            }
            o.minutesBetweenRounds = m;
            minutesGiven = true;
        } else {
            // Options match as whole arguments, so "--seed=5" ends up here, as does any loose
            // word.
            error = "unknown argument " + std::string(a);
            return std::nullopt;
        }
        // An empty dataDir means "use the default" to DataDir, so an explicit empty value is
        // refused here instead of quietly sending the saves to the default place.
        if (o.dataDir.empty() && a == "--data-dir") {
            error = "--data-dir needs a directory";
            return std::nullopt;
        }
    }
    // Checked after the loop so that "--rounds 3 --tournament" works as well as the reverse order.
    if (tournamentGiven && !o.tournament) {
        error = "--blueprints, --rounds, --jobs and --out go with --tournament";
        return std::nullopt;
    }
    if (policyGiven && o.autoplay == 0) {
        error = "--roulette and --offer go with --autoplay";
        return std::nullopt;
    }
    // Main plays the script only in its headless loop, and an autoplay run returns before reaching
    // that loop.
    if (!o.gestures.empty() && (!o.headless || o.autoplay > 0)) {
        error = "--gestures goes with --headless, without --autoplay";
        return std::nullopt;
    }
    if (minutesGiven && o.autoplay == 0) {
        error = "--minutes-between-rounds goes with --autoplay";
        return std::nullopt;
    }
    return o;
}

std::string DataDir(const Options& o) {
    // A directory given by the player is used exactly as typed, with no "kordan" folder added
    // under it.
    if (!o.dataDir.empty()) return o.dataDir;
#ifdef __EMSCRIPTEN__
    return Engine::Web::PersistentDir;
#endif
    // A variable that is set but empty counts as unset; otherwise the saves would go to "/kordan"
    // at the root. With XDG_DATA_HOME=/d the result is "/d/kordan", and HOME is not looked at.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kordan";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/kordan";
    // With neither variable the folder is relative, so it depends on the directory the game is
    // started from.
    return ".kordan";
}

}  // namespace KordanApp
