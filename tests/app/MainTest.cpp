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
