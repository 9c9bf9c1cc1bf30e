// Runs the real game binary headless, as a player's machine would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/EngineFixture.h"

namespace {
struct Run {
    int exitCode;
    std::string out;
};
Run RunGame(const std::string& args) {
    // Appended piece by piece: GCC 12 misreads a chain of + on a literal as out of bounds.
    std::string cmd = KORDAN_BINARY;
    cmd.append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
bool HasLine(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}
}  // namespace

TEST(MainTest, BadArgumentsPrintUsageAndExitTwo) {
    for (const char* args : {"--bogus", "--seed", "--seed abc", "--scene Nowhere", "--lang de", "--frames -3", "--ads maybe", "--ads on",
                             "--autoplay 2 --minutes-between-rounds -1", "--autoplay 2 --minutes-between-rounds soon",
                             "--minutes-between-rounds 5"}) {
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("usage: kordan"), std::string::npos) << args;
    }
}

TEST(MainTest, HeadlessRunsReachTheLobbyAndOnlyTheFirstShowsTheTerms) {
    TestSupport::TempDir dir;
    std::string args = "--headless --data-dir " + dir.path.string();
    auto first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_NE(first.out.find("Reached the lobby: new profile"), std::string::npos) << first.out;
    EXPECT_TRUE(HasLine(first.out, "Terms accepted")) << first.out;
    auto second = RunGame(args);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_FALSE(HasLine(second.out, "Terms accepted")) << second.out;
    EXPECT_NE(second.out.find("Reached the lobby:"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("[error]"), std::string::npos) << second.out;
}

// Quitting a windowed run counts as going to the background: the reminders it leaves are
// listed with their local times.
TEST(MainTest, QuittingLeavesTheRemindersThatTheListShows) {
    TestSupport::TempDir dir;
    const std::string dataDir = " --data-dir " + dir.path.string();
    auto empty = RunGame("--list-notifications" + dataDir);
    ASSERT_EQ(empty.exitCode, 0) << empty.out;
    EXPECT_TRUE(HasLine(empty.out, "No notifications scheduled")) << empty.out;

    auto played = RunGame("--frames 400" + dataDir);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    auto listed = RunGame("--list-notifications" + dataDir);
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    // Nobody has visited yet, so every reminder falls at 11:00 on the following days.
    for (const char* id : {"  1  ", "  2  ", "  3  ", "  4  "})
        EXPECT_NE(("\n" + listed.out).find(std::string("\n") + id), std::string::npos) << id << listed.out;
    std::size_t lines = 0;
    for (std::size_t at = listed.out.find(" 11:00 local  [kordanalerts] "); at != std::string::npos;
         at = listed.out.find(" 11:00 local  [kordanalerts] ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << listed.out;
}
