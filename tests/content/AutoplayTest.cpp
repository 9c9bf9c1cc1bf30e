// Runs the game binary's headless autoplay, as a tester's machine would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

struct GameRun {
    int exitCode;
    std::vector<std::string> lines;  // stdout only
};

GameRun Autoplay(const std::string& args) {
    // Appended piece by piece: GCC 12 misreads a chain of + on a literal as out of bounds.
    std::string cmd = KORDAN_BINARY;
    cmd.append(" --headless ").append(args).append(" 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    int status = p ? pclose(p) : -1;
    GameRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    return r;
}

const std::regex CombatLine(
    R"(combat (\d+): (win|loss) in \d+\.\d s vs (\S+), parts left \d+/\d+(, roulette (paid \w+|declined(?: after 5 videos failed)?: no reward))?)"
    R"((, reward (\w+) box (in slot \d|lost: no free slot)|, \w+ box opened now: \d+ parts?)?)");
const std::regex OpenedLine(R"(opened (\w+) box from slot (\d): (\d+) parts?)");
// A box opened through the information panel's video counts among the opened ones as well.
const std::regex SpedUpLine(R"(sped up (\w+) box in slot (\d) by video: (\d+) parts?)");
const std::regex BoxSummary(
    R"(; boxes (\d+) won, (\d+) lost for want of a slot, (\d+) opened; (\d+) parts? gained; (\d+) tasks? completed$)");
const std::regex LobbyLine(
    R"(Reached the lobby: saved profile, car (\d+) parts, (\d+) items, (\d+) combats, \d+ wins)");
const std::regex GarageLine(R"(garage: (\w+) (on at \d,\d: car (\d+) parts|left in the inventory: it links nowhere))");
const std::regex CarSummary(R"(; car (\d+) parts; boxes )");

TEST(AutoplayTest, RoundsArePlayedFromTheLobbyWithOneLinePerCombatAndASummary) {
    TestSupport::TempDir dir;
    auto r = Autoplay("--autoplay 3 --seed 11 --data-dir " + dir.path.string());
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> combats;
    for (auto& l : r.lines)
        if (l.rfind("combat ", 0) == 0) combats.push_back(l);
    ASSERT_EQ(combats.size(), 3u);
    for (std::size_t i = 0; i < combats.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(combats[i], m, CombatLine)) << combats[i];
        EXPECT_EQ(m[1], std::to_string(i + 1));
        EXPECT_EQ(m[3].str().rfind("EasyCar", 0), 0u) << "a new player meets the easy cars first";
        EXPECT_TRUE(m[6].matched) << "every combat pays a box: " << combats[i];
    }
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back().rfind("summary: 3 combats, ", 0), 0u) << r.lines.back();
    // And how many of them stood still for 10 s or more.
    EXPECT_TRUE(std::regex_search(
        r.lines.back(), std::regex(R"(, [0-3] stalled \(10 s or more with no part lost and no car moving\))")))
        << r.lines.back();
}

TEST(AutoplayTest, TheSameSeedGivesTheSameCombats) {
    TestSupport::TempDir a, b;
    auto first = Autoplay("--autoplay 2 --seed 5 --data-dir " + a.path.string());
    auto second = Autoplay("--autoplay 2 --seed 5 --data-dir " + b.path.string());
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    auto pick = [](const GameRun& r) {
        std::vector<std::string> out;
        for (auto& l : r.lines)
            if (l.rfind("combat ", 0) == 0 || l.rfind("opened ", 0) == 0 || l.rfind("garage: ", 0) == 0 ||
                l.rfind("summary:", 0) == 0)
                out.push_back(l);
        return out;
    };
    EXPECT_EQ(pick(first), pick(second));
    EXPECT_GE(pick(first).size(), 3u);
}

// Every combat's box goes into a slot or is lost; boxes ready at the start of a round are
// opened, and what they pay is in the saved inventory the next start finds.
TEST(AutoplayTest, TheEconomyIsPlayedBetweenRoundsAndItsRewardsAreSaved) {
    TestSupport::TempDir dir;
    auto r = Autoplay("--autoplay 5 --seed 11 --minutes-between-rounds 10 --data-dir " + dir.path.string());
    ASSERT_EQ(r.exitCode, 0);
    int combats = 0, placed = 0, lost = 0, opened = 0, parts = 0, supply = 0;
    int carParts = 6, fitted = 0;  // a new profile's car
    for (auto& l : r.lines) {
        std::smatch m;
        if (l.rfind("garage: ", 0) == 0) {
            ASSERT_TRUE(std::regex_match(l, m, GarageLine)) << l;
            if (m[3].matched) {
                // Each part put on is one more on the car.
                EXPECT_EQ(std::stoi(m[3]), carParts + 1) << l;
                carParts = std::stoi(m[3]);
                ++fitted;
            }
        } else if (std::regex_match(l, m, CombatLine)) {
            ++combats;
            (m[8].str() == "lost: no free slot" ? lost : placed) += 1;
        } else if (std::regex_match(l, m, OpenedLine) || std::regex_match(l, m, SpedUpLine)) {
            ++opened;
            parts += std::stoi(m[3]);
            supply += m[1] == "SUPPLY" ? 1 : 0;
        }
    }
    EXPECT_EQ(combats, 5);
    // Ten minutes away opens every common box and the 30-minute supply box every third round.
    EXPECT_GE(opened, 5);
    EXPECT_EQ(supply, 2);
    std::smatch s;
    ASSERT_TRUE(std::regex_search(r.lines.back(), s, BoxSummary)) << r.lines.back();
    EXPECT_EQ(std::stoi(s[1]), placed);
    EXPECT_EQ(std::stoi(s[2]), lost);
    EXPECT_EQ(std::stoi(s[3]), opened);
    EXPECT_EQ(std::stoi(s[4]), parts);
    EXPECT_GT(parts, 0);
    // The first day's tasks count the combats: five combats complete the one that wants two or three.
    EXPECT_GE(std::stoi(s[5]), 1);
    // Won weapons and armour went onto the car between the rounds.
    EXPECT_GE(fitted, 2);
    std::smatch car;
    ASSERT_TRUE(std::regex_search(r.lines.back(), car, CarSummary)) << r.lines.back();
    EXPECT_EQ(std::stoi(car[1]), carParts);

    // A new profile holds 12 items; the next start finds the parts gained added to them.
    auto next = Autoplay("--data-dir " + dir.path.string());
    ASSERT_EQ(next.exitCode, 0);
    std::smatch lobby;
    ASSERT_FALSE(next.lines.empty());
    ASSERT_TRUE(std::regex_match(next.lines.back(), lobby, LobbyLine)) << next.lines.back();
    EXPECT_EQ(std::stoi(lobby[1]), carParts);
    EXPECT_EQ(std::stoi(lobby[2]), 12 + parts);
    EXPECT_EQ(lobby[3], "5");
}

// With no video to be had, a player told to stop the roulette gives up and declines it,
// and the rounds go on.
TEST(AutoplayTest, ARouletteThatCannotBeStoppedForWantOfVideosIsDeclined) {
    TestSupport::TempDir dir;
    auto r = Autoplay("--autoplay 4 --seed 11 --ads none --roulette stop --data-dir " + dir.path.string());
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> combats;
    for (auto& l : r.lines)
        if (l.rfind("combat ", 0) == 0) combats.push_back(l);
    ASSERT_EQ(combats.size(), 4u);
    // The third combat of a cycle brings the roulette.
    EXPECT_NE(combats[2].find(", roulette declined after 5 videos failed: no reward"), std::string::npos) << combats[2];
    for (auto& c : combats) EXPECT_TRUE(std::regex_match(c, CombatLine)) << c;
}

TEST(AutoplayTest, TheCombatSceneOnItsOwnRestartsAfterEveryOk) {
    TestSupport::TempDir dir;
    auto r = Autoplay("--scene Combat --autoplay 2 --seed 3 --data-dir " + dir.path.string());
    ASSERT_EQ(r.exitCode, 0);
    int combats = 0;
    for (auto& l : r.lines) {
        std::smatch m;
        if (std::regex_match(l, m, CombatLine)) {
            ++combats;
            EXPECT_EQ(m[3], "TestEnemyCar");
        }
    }
    EXPECT_EQ(combats, 2);
}

}  // namespace
