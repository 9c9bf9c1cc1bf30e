// Runs the game binary's balance tournament, as the people who balance the game would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/EngineFixture.h"

namespace {

// What one finished process left behind. exitCode is -1 when the process could not be started or
// did not end by a normal exit, so a crash can't be mistaken for one of the codes the tests
// expect.
struct TournamentRun {
    int exitCode;
    std::string out, err;
};

// popen hands back a single stream, so stdout comes through the pipe while the shell sends stderr
// to errFile. That file is read after pclose, which waits for the process to end, so the text is
// complete. The shell splits args, which is why one string can carry several options.
TournamentRun Tournament(const std::string& args, const std::string& errFile) {
    std::string cmd = KORDAN_BINARY;
    cmd.append(" --tournament ").append(args).append(" 2>").append(errFile);
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    // A line longer than 4095 characters arrives in several pieces, which the appending joins
    // again.
    std::array<char, 4096> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    // A status of -1 does not count as a normal exit, so a failed popen also ends up as exitCode
    // -1.
    int status = p ? pclose(p) : -1;
    std::ifstream e(errFile);
    std::stringstream err;
    err << e.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err.str()};
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same seed gives the same matrix on one process at a time and on three.
TEST(TournamentTest, TheSameSeedGivesTheSameMatrixWhateverTheJobs) {
    TestSupport::TempDir dir;
    const std::string list = "--blueprints TestPlayerCar,TestEnemyCar,EasyCar1 --rounds 2 --seed 5";
    // Each run needs its own folder: with a shared one the second run would overwrite the first
    // and the comparison would prove nothing.
    const auto one = dir.path / "one", three = dir.path / "three";
    TournamentRun a = Tournament(list + " --jobs 1 --out " + one.string(), (dir.path / "a.err").string());
    TournamentRun b = Tournament(list + " --jobs 3 --out " + three.string(), (dir.path / "b.err").string());
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const std::string csv = Slurp(one / "tournament.csv");
    EXPECT_EQ(csv, Slurp(three / "tournament.csv"));
    EXPECT_TRUE(std::filesystem::file_size(one / "tournament.png") > 0);

    // A header, one row per blueprint, every decided fight counted once: 3 pairs x 2 fights.
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "wins,TestPlayerCar,TestEnemyCar,EasyCar1,win rate");
    int rows = 0, wins = 0;
    // A name, three win cells and a rate with three decimals. A cell may be empty; it is added as
    // 0 below because std::stoi throws on empty text.
    const std::regex row(R"((\w+),(\d*),(\d*),(\d*),(\d\.\d{3}))");
    while (std::getline(in, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        for (int c = 2; c <= 4; ++c) wins += m[c].str().empty() ? 0 : std::stoi(m[c].str());
        ++rows;
    }
    EXPECT_EQ(rows, 3);
    const std::regex summary(
        R"(tournament: 6 fights of 3 blueprints, (\d) draws, [\d.]+ s wall, [\d.]+ fights/s, \d+x real time; .*)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(a.out, m, summary)) << a.out;
    // A fight is either won by one side or drawn, so with 1 draw the cells must add up to 5.
    EXPECT_EQ(wins + std::stoi(m[1].str()), 6);
}

TEST(TournamentTest, BadListsAndOptionsAreRefusedWithAReason) {
    TestSupport::TempDir dir;
    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    };
    // The reason is searched for in stderr, so other output around it does no harm.
    for (const Case& c :
         {Case{"--blueprints TestPlayerCar,NoSuchCar", 2, "no blueprint NoSuchCar in config/CarBPs.json"},
          Case{"--blueprints EasyCar1", 2, "a tournament needs two blueprints or more"},
          Case{"--rounds 0", 2, "--rounds takes a whole number of 1 or more"}}) {
        TournamentRun r =
            Tournament(std::string(c.args) + " --out " + (dir.path / "out").string(), (dir.path / "err").string());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // The tournament's options alone are a mistake, not a silent game start.
    std::string cmd = std::string(KORDAN_BINARY) + " --headless --jobs 2 >/dev/null 2>&1";
    // std::system returns a wait status, not the exit code, so the code has to be extracted first.
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

}  // namespace
