// Runs the real game binary headless, as a player's machine would.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Prefs.h"
#include "support/EngineFixture.h"

namespace {
// exitCode is -1 when no pipe could be opened or the process did not end by exiting, which keeps
// it apart from real exit statuses, 0 to 255. out holds standard output and standard error
// together, in the order in which they reached the pipe.
struct Run {
    int exitCode;
    std::string out;
};
// The command goes through the shell, so spaces in args separate words. The output is read to its
// end before pclose waits for the child; waiting first could hang both sides once the pipe is
// full.
Run RunGame(const std::string& args) {
    // Appended piece by piece: GCC 12 misreads a chain of + on a literal as out of bounds.
    std::string cmd = KORDAN_BINARY;
    cmd.append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    // pclose gives a wait status and not the exit code itself: on Linux an exit with 2 arrives as
    // 512, which WEXITSTATUS turns back into 2.
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
// The newline put in front of out lets its first line match too. With a newline on both sides of
// the wanted text, "Terms accepted" is not found inside a longer line such as "Terms accepted
// again".
bool HasLine(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}
bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Pixels of the top 45 rows of a screenshot in the not-saving banner's dark red.
int BannerPixels(const std::string& file) {
    // A picture that cannot be loaded gives -1, a value no real count can take.
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return -1;
    // An image file may load in one of several pixel layouts; after this conversion the shifts
    // below pick out the right channels whatever the file held.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    int n = 0;
    for (int y = 0; y < std::min(45, argb->h); ++y)
        for (int x = 0; x < argb->w; ++x) {
            // pitch is the length of a row in bytes and may be more than four times the width, so
            // the step to row y is made on a byte pointer, and only then is the row read as 32-bit
            // pixels.
            Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x];
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // The comparison adds 1 or 0. A pixel of red 140, green 30 and blue 30 counts; bright
            // red at 255 and white do not.
            n += r > 110 && r < 170 && g < 60 && b < 60;
        }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return n;
}

// A shell command prefix under which dir cannot be written, whoever runs the tests: a
// read-only bind mount of its own (root) or the folder's write bits off; empty when neither works.
std::string ReadOnlyPrefix(const std::filesystem::path& dir) {
    // Root is not held back by a folder's write bits, so this way is for other users only. It
    // changes the folder itself and lasts beyond this call, so the calling test has to give the
    // rights back.
    if (geteuid() != 0) {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        return "";
    }
    std::string d = dir.string();
    // Two steps in this order: the folder is first bound onto itself to make a mount point, and
    // that mount is then made read-only without touching the file system beneath it.
    std::string mount = "mount --bind " + d + " " + d + " && mount -o remount,bind,ro " + d;
    // unshare -m gives the inner shell its own view of the mounts, so the read-only folder
    // vanishes with that shell and the test itself can still write there. The probe succeeds only
    // when the mounts work and touch fails.
    std::string probe = "unshare -m sh -c '" + mount + " && ! touch " + d + "/probe' >/dev/null 2>&1";
    // The dash means that no read-only folder could be made. It has to differ from the empty
    // prefix returned above, with which the game can be run as it is.
    if (std::system(probe.c_str()) != 0) return "-";
    // What the caller appends, the binary and its arguments, becomes $0 and $@ of the inner shell.
    // exec puts the game in that shell's place, so the exit status read at the end is the game's
    // own.
    return "unshare -m sh -c '" + mount + " && exec \"$0\" \"$@\"' ";
}
// Works as RunGame does, with prefix joined straight onto the binary's path; a prefix that is not
// empty must therefore end in a space.
Run RunGameIn(const std::string& prefix, const std::string& args) {
    std::string cmd = prefix;
    cmd.append(KORDAN_BINARY).append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace

// The list mixes unknown options, missing values, values out of range and options in the wrong
// company. --minutes-between-rounds is refused without --autoplay, and --gestures is refused on
// its own and next to --autoplay, while the gesture script test below uses it with --headless.
TEST(MainTest, BadArgumentsPrintUsageAndExitTwo) {
    for (const char* args :
         {"--bogus", "--seed", "--seed abc", "--scene Nowhere", "--lang de", "--frames -3", "--ads maybe", "--ads on",
          "--renderer fast", "--autoplay 2 --minutes-between-rounds -1", "--autoplay 2 --minutes-between-rounds soon",
          "--minutes-between-rounds 5", "--gestures drag.txt", "--headless --autoplay 1 --gestures drag.txt"}) {
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("usage: kordan"), std::string::npos) << args;
    }
    EXPECT_TRUE(HasLine(RunGame("--renderer fast").out, "kordan: --renderer takes auto, gpu or software"));
}

TEST(MainTest, HeadlessRunsReachTheLobbyAndOnlyTheFirstShowsTheTerms) {
    TestSupport::TempDir dir;
    // Both runs get the same directory, so the second one starts from the profile that the first
    // one left.
    std::string args = "--headless --data-dir " + dir.path.string();
    auto first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_NE(first.out.find("Reached the lobby: new profile"), std::string::npos) << first.out;
    EXPECT_TRUE(HasLine(first.out, "Terms accepted")) << first.out;
    auto second = RunGame(args);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_FALSE(HasLine(second.out, "Terms accepted")) << second.out;
    // The first start wrote its new profile at once, though nothing in it changed.
    EXPECT_NE(second.out.find("Reached the lobby: saved profile"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("[error]"), std::string::npos) << second.out;
}

TEST(MainTest, ABadGestureScriptIsToldBeforePlaying) {
    TestSupport::TempDir dir;
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"0.5 down 10 10\n# a comment\n0.2 up 10 10\n", "line 3: the time goes back"},
        {"soon down 10 10\n", "line 1: the time is not a number of seconds, 0 or more"},
        {"\n1 press 10 10\n", "line 2: the action is not down, move or up"},
        {"1 down 10\n", "line 1: the position is not two numbers"},
        {"1 down 10 10 -7\n", "line 1: the pointer is not a finger (0, 1, ...) or a mouse button (-1, -2, -3)"},
    };
    const std::string script = dir.File("drag.txt");
    for (const auto& c : cases) {
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the game reads it. Opening it again for the next case drops the earlier text.
        std::ofstream(script) << c.text;
        auto r = RunGame("--headless --data-dir " + dir.path.string() + " --gestures " + script);
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_TRUE(HasLine(r.out, "kordan: bad gesture script: " + script + ", " + c.why)) << r.out;
    }
    auto missing = RunGame("--headless --gestures " + dir.File("none.txt"));
    EXPECT_TRUE(HasLine(missing.out, "kordan: bad gesture script: cannot read " + dir.File("none.txt"))) << missing.out;
    // The runs in the loop all used this directory, so one look at the end covers them.
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.db"))) << "nothing was played";
}

TEST(MainTest, ASecondGameOnTheSameSavesSaysSoAndExitsTwo) {
    TestSupport::TempDir dir;
    // The first game holds the store.
    auto first = Engine::SqlitePrefsStore::Open(dir.File("prefs.db"));
    ASSERT_TRUE(first);
    auto r = RunGame("--headless --data-dir " + dir.path.string());
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(HasLine(r.out, "kordan: another Kordan is already playing with the saves in " + dir.path.string()))
        << r.out;
    // Letting go of the store frees the saves. The same command now succeeds, which shows that the
    // open store caused the refusal and not the directory or the arguments.
    first.reset();
    r = RunGame("--headless --data-dir " + dir.path.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(MainTest, CheckSavesReadsEveryRecordAndTellsADamagedOne) {
    TestSupport::TempDir dir;
    // One automatic round leaves one combat in the saves, the "1 combats" looked for in the
    // summary below.
    auto played = RunGame("--headless --autoplay 1 --seed 3 --data-dir " + dir.path.string());
    ASSERT_EQ(played.exitCode, 0) << played.out;
    auto ok = RunGame("--check-saves --data-dir " + dir.path.string());
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_NE(ok.out.find("saves: ok, "), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find(", 1 combats, "), std::string::npos) << ok.out;
    {
        // The block closes the store before the game runs again; held open, it would keep the
        // saves to itself, as in the test above.
        auto s = Engine::SqlitePrefsStore::Open(dir.File("prefs.db"));
        s->SetString("UserData_cr", "@@@@");
    }
    // Damage in the saves is told by status 1, apart from the 2 of a refused start, and the report
    // names the record that was overwritten.
    auto bad = RunGame("--check-saves --data-dir " + dir.path.string());
    EXPECT_EQ(bad.exitCode, 1) << bad.out;
    EXPECT_NE(bad.out.find("record UserData_cr: "), std::string::npos) << bad.out;
}

TEST(MainTest, HelpGivesEveryOptionALineOfItsOwn) {
    auto r = RunGame("--help");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* option : {"--headless", "--renderer", "--data-dir", "--seed", "--scene", "--lang", "--ads",
                               "--screenshot", "--frames", "--autoplay", "--minutes-between-rounds", "--check-content",
                               "--check-saves", "--showcase", "--physics-debug", "--screens", "--help"}) {
        // An option counts only at the start of a line, after two spaces and with a space behind
        // it. The last space keeps --screens from matching the line of --screenshot, and a mention
        // inside another option's description is not counted either.
        int lines = 0;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(std::string("  ") + option + " ", 0) == 0) {
                // The two leading spaces and the one after the name take three characters, so a
                // line longer than the name plus 20 has at least 18 left for padding and
                // description.
                ++lines;
                // Then what it does, in words.
                EXPECT_GT(line.size(), std::string(option).size() + 20) << line;
            }
        EXPECT_EQ(lines, 1) << option << "\n" << r.out;
    }
}

// env -u removes the display variables for this one child, so the outcome is the same on a desktop
// and on a server without a screen.
TEST(MainTest, AWindowedRunWithNoDisplayStopsAtOnceWithStatusTwo) {
    TestSupport::TempDir dir;
    // The time limit only matters when the run wrongly waits on an invisible window.
    auto r = RunGameIn("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 ",
                       "--data-dir " + dir.path.string());
    // A run ended by the time limit would report 124 from timeout, so a hang fails here instead of
    // passing for a refusal.
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(Has(r.out, "kordan: no window could be opened: no display found")) << r.out;
    EXPECT_TRUE(Has(r.out, "use --headless")) << r.out;
    EXPECT_FALSE(Has(r.out, "NEW USER")) << r.out;  // nothing was started
}

// The message names no/such, the path without its file name: it is the folder that has to exist,
// while the picture itself may be new.
TEST(MainTest, AScreenshotIntoAMissingFolderIsRefusedBeforePlaying) {
    TestSupport::TempDir dir;
    auto r = RunGame("--headless --data-dir " + dir.path.string() + " --screenshot " + dir.File("no/such/shot.png"));
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(
        HasLine(r.out, "kordan: cannot write the screenshot: the folder " + dir.File("no/such") + " does not exist"))
        << r.out;
    EXPECT_FALSE(Has(r.out, "Reached the lobby")) << r.out;
}

// The screen tour taps through the combat's screens and writes each one; the saves of the
// data directory are left alone (it plays a memory profile).
TEST(MainTest, TheScreenTourWritesEveryCombatScreenAndTouchesNoSaves) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.File("shots"));
    auto r = RunGame("--screens " + dir.File("shots") + " --lang ru --seed 3 --data-dir " + dir.path.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::uint64_t> sums;
    for (const char* name : {"hud", "leave", "victory", "offer", "defeat", "roulette", "offer-full", "lost"}) {
        SDL_Surface* s = IMG_Load(dir.File(std::string("shots/") + name + ".png").c_str());
        // The test stops here if a picture is missing, as the lines after it read through s.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->w, 1280) << name;
        EXPECT_EQ(s->h, 720) << name;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        // Multiplying by 31 at each step makes the sum depend on where a pixel stands and not just
        // on its colour, so two screens with the same colours in other places differ. Overflow
        // simply wraps, as the type is unsigned.
        std::uint64_t sum = 0;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                sum = sum * 31 + reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x];
        sums.push_back(sum);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
    // unique finds equal values only when they are neighbours, hence the sort. With eight
    // different sums it removes nothing and returns the end.
    std::sort(sums.begin(), sums.end());
    EXPECT_EQ(std::unique(sums.begin(), sums.end()), sums.end()) << "two screens came out the same";
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.db")));
}

TEST(MainTest, TheLobbyScreenshotShowsTheLobbyRatherThanTheSceneChangeCover) {
    TestSupport::TempDir dir;
    std::string args = "--headless --seed 3 --data-dir " + dir.path.string();
    // This run creates the profile, so both photographed runs start from a save and neither stops
    // for the terms.
    ASSERT_EQ(RunGame(args).exitCode, 0);
    auto onArrival = RunGame(args + " --screenshot " + dir.File("arrival.png"));
    ASSERT_EQ(onArrival.exitCode, 0) << onArrival.out;
    auto later = RunGame(args + " --frames 900 --screenshot " + dir.File("later.png"));
    ASSERT_EQ(later.exitCode, 0) << later.out;
    SDL_Surface* a = IMG_Load(dir.File("arrival.png").c_str());
    SDL_Surface* b = IMG_Load(dir.File("later.png").c_str());
    ASSERT_TRUE(a && b);
    SDL_Surface* a32 = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b32 = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    // The settled lobby and the picture on arrival are the same screen: few pixels differ
    // much (timers and small animations), where a cover over it changes most of them.
    int differing = 0, total = a32->w * a32->h;
    // The bounds come from the first picture and serve for both, so the two must have the same
    // size.
    for (int y = 0; y < a32->h; ++y)
        for (int x = 0; x < a32->w; ++x) {
            Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(a32->pixels) + y * a32->pitch)[x];
            Uint32 q = reinterpret_cast<Uint32*>(static_cast<Uint8*>(b32->pixels) + y * b32->pitch)[x];
            // d adds up the differences of the three channels, from 0 to 765. Grey 100 against
            // (110, 115, 110) gives 35 and is let pass; against grey 120 it gives 60 and counts as
            // differing.
            int d = std::abs(int((p >> 16) & 255) - int((q >> 16) & 255)) +
                    std::abs(int((p >> 8) & 255) - int((q >> 8) & 255)) + std::abs(int(p & 255) - int(q & 255));
            differing += d > 40;
        }
    // For a picture of 1280 by 720 the limit is 92160 of 921600 pixels.
    EXPECT_LT(differing, total / 10) << differing << " of " << total << " pixels differ";
    for (SDL_Surface* s : {a, b, a32, b32}) SDL_FreeSurface(s);
}

TEST(MainTest, ADataDirectoryThatCannotBeWrittenIsPlayedReadOnlyFromItsSave) {
    // The screenshot goes to a second directory, outside the one that is about to become
    // read-only.
    TestSupport::TempDir dir, shots;
    // Nothing creates this folder here: the first run has to make it along with its save, and
    // ReadOnlyPrefix needs it to exist.
    auto data = dir.path / "kordan";
    std::string args = "--headless --data-dir " + data.string();
    auto first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    auto empty = dir.path / "empty";
    std::filesystem::create_directories(empty);

    std::string prefix = ReadOnlyPrefix(data);
    // The dash comes back for root only, where no write bits were changed, so leaving early has
    // nothing to restore.
    if (prefix == "-") GTEST_SKIP() << "no way here to make a folder read-only";
    auto r = RunGameIn(prefix, args + " --screenshot " + shots.File("lobby.png"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "The data directory " + data.string() +
                               " cannot be written: playing from its save, progress will not be saved"))
        << r.out;
    EXPECT_FALSE(Has(r.out, "moved it to")) << r.out;
    EXPECT_FALSE(HasLine(r.out, "Terms accepted")) << r.out;  // the save says they were accepted
    EXPECT_TRUE(Has(r.out, "Reached the lobby:")) << r.out;
    // And the player is told on screen.
    EXPECT_GT(BannerPixels(shots.File("lobby.png")), 5000);

    // With no save to read, one true line and a refusal.
    std::string emptyPrefix = ReadOnlyPrefix(empty);
    auto none = RunGameIn(emptyPrefix, "--headless --data-dir " + empty.string());
    // No save to play from ends the run with 1, where refused arguments give 2.
    EXPECT_EQ(none.exitCode, 1) << none.out;
    EXPECT_TRUE(Has(none.out, "The data directory " + empty.string() + " cannot be written and holds no readable save"))
        << none.out;
    EXPECT_FALSE(Has(none.out, "moved it to")) << none.out;
    // Write access is given back so that the folders can be deleted afterwards.
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    std::filesystem::permissions(empty, std::filesystem::perms::owner_all);
}

TEST(MainTest, AWritableLobbyShowsNoNotSavingBanner) {
    TestSupport::TempDir dir;
    auto r = RunGame("--headless --data-dir " + dir.path.string() + " --screenshot " + dir.File("lobby.png"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The limit leaves room for a few lobby pixels of a similar red and stays far below the 5000
    // that the read-only test asks for when the banner is up.
    EXPECT_LT(BannerPixels(dir.File("lobby.png")), 500);
}

// Quitting a windowed run counts as going to the background: the reminders it leaves are
// listed with their local times.
TEST(MainTest, QuittingLeavesTheRemindersThatTheListShows) {
    TestSupport::TempDir dir;
    const std::string dataDir = " --data-dir " + dir.path.string();
    // Listing before any play shows that the directory starts with no reminders, so those found
    // later come from the windowed run.
    auto empty = RunGame("--list-notifications" + dataDir);
    ASSERT_EQ(empty.exitCode, 0) << empty.out;
    EXPECT_TRUE(HasLine(empty.out, "No notifications scheduled")) << empty.out;

    // A window on SDL's dummy driver, asked for by name (no display is needed).
    auto played = RunGameIn("env SDL_VIDEODRIVER=dummy ", "--frames 400" + dataDir);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    auto listed = RunGame("--list-notifications" + dataDir);
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    // Nobody has visited yet, so every reminder falls at 11:00 on the following days.
    for (const char* id : {"  1  ", "  2  ", "  3  ", "  4  "})
        EXPECT_NE(("\n" + listed.out).find(std::string("\n") + id), std::string::npos) << id << listed.out;
    // The search goes on one character past each hit, so a match is counted once. The total wanted
    // is one line at 11:00 for each of the four ids looked for above.
    std::size_t lines = 0;
    for (std::size_t at = listed.out.find(" 11:00 local  [kordanalerts] "); at != std::string::npos;
         at = listed.out.find(" 11:00 local  [kordanalerts] ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << listed.out;
}

// The staged lobby panels play on a profile in memory: the picture is taken, no save is made.
TEST(MainTest, AStagedPanelIsPhotographedWithoutTouchingTheSaves) {
    TestSupport::TempDir dir;
    auto r = RunGame("--headless --open-panel reward --data-dir " + dir.path.string() + " --screenshot " +
                     dir.File("reward.png"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "Reached the lobby: new profile")) << r.out;
    // The directory itself is still written to, as the picture lands in it; what must be absent is
    // the database of saves.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("reward.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.db")));
}
