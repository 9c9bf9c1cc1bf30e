/*
 * Exercises a reward road, where points add up, thresholds turn them into levels and levels carry
 * claimable rewards. A ProgressConfigSO answers which level an amount reaches, and AProgress keeps
 * the running amount, level, interval and last claim on top of it. Here Config is set before Init,
 * and Init comes before reports, claims or Load. The tests go from a table of edge cases to the
 * bare configuration, the change event and the stored form.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Persistence.h"
#include "progression/AProgress.h"
#include "progression/ProgressConfigSO.h"
#include "support/SavesFixture.h"

using namespace Plumora;
using Engine::LogLevel;

namespace {
constexpr int kNone = ProgressConfigSO::NoNextRequired;

// Level i needs required[i] points and rewards BOXi, so a level's index identifies its reward. The
// callers here give thresholds in ascending order; an empty key makes a road that can't be saved.
std::shared_ptr<ProgressConfigSO> Road(std::vector<int> required, const char* key = "Road") {
    auto c = std::make_shared<ProgressConfigSO>();
    c->Key = key;
    c->ProgressItem = Item::Make("Resource", "RoadPoints");
    for (std::size_t i = 0; i < required.size(); ++i)
        c->Levels.push_back({required[i], Item::Make("LootBox", "BOX" + std::to_string(i), 1, 1)});
    return c;
}
}  // namespace

class AProgressTest : public TestSupport::SavesFixture {};

// The road's operations on the edges: no levels, below the first, on a threshold, past the
// last level, and claims out of order or repeated.
TEST_F(AProgressTest, LevelsReportsAndClaimsOnTheEdges) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        int start;  // Init amount
        std::vector<int> reports;
        std::vector<int> claims;
        int level, amount, intervalFrom, intervalTo, gained;  // after everything; gained = last report's answer
        int claimed;
        // No value and an empty list are different answers: below the first level, or once the
        // claim has reached the current level, there is no list, while level 0 with nothing
        // claimed gives an empty one.
        std::optional<std::vector<int>> unclaimed;  // level indexes of GetUnclaimedRewards
    };
    // In "far past the last level" the reports of 10 and 500 give 510 points: the first reaches
    // level 1, the second level 2, so the last answer is 1 although two levels were gained in all.
    // On the last level the interval runs from 30 to kNone.
    const std::vector<Case> cases = {
        {"no levels", {}, 0, {5}, {}, -1, 5, 0, kNone, 0, -1, std::nullopt},
        {"below the first level", {10, 20}, 3, {}, {}, -1, 3, 0, 10, 0, -1, std::nullopt},
        {"at the start", {0, 10, 30}, 0, {}, {}, 0, 0, 0, 10, 0, -1, std::vector<int>{}},
        {"inside the second level", {0, 10, 30}, 29, {}, {}, 1, 29, 10, 30, 0, -1, std::vector<int>{0}},
        {"on the last level", {0, 10, 30}, 30, {}, {}, 2, 30, 30, kNone, 0, -1, std::vector<int>{0, 1}},
        {"one level up", {0, 10, 30}, 5, {12}, {}, 1, 17, 10, 30, 1, -1, std::vector<int>{0}},
        {"two levels up", {0, 10, 30}, 0, {40}, {}, 2, 40, 30, kNone, 2, -1, std::vector<int>{0, 1}},
        {"far past the last level", {0, 10, 30}, 0, {10, 500}, {}, 2, 510, 30, kNone, 1, -1, std::vector<int>{0, 1}},
        {"no level gained", {0, 10, 30}, 0, {3, 4}, {}, 0, 7, 0, 10, 0, -1, std::vector<int>{}},
        {"claims never go back", {0, 10, 30}, 30, {}, {2, 1}, 2, 30, 30, kNone, 0, 2, std::nullopt},
        {"claiming twice", {0, 10, 30}, 30, {}, {1, 1}, 2, 30, 30, kNone, 0, 1, std::vector<int>{1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AProgress p;
        p.Config = Road(c.levels);
        p.Init(c.start);
        int gained = 0;
        for (int r : c.reports) gained = p.ReportProgress(r);
        for (int i : c.claims) p.ClaimReward(i);
        EXPECT_EQ(p.CurrentLevel, c.level);
        EXPECT_EQ(p.CurrentAmount, c.amount);
        ASSERT_TRUE(p.CurrentInterval);
        EXPECT_EQ(p.CurrentInterval->Type, "Resource");
        EXPECT_EQ(p.CurrentInterval->Amount, c.intervalFrom);
        EXPECT_EQ(p.CurrentInterval->MaxAmount, c.intervalTo);
        EXPECT_EQ(gained, c.gained);
        EXPECT_EQ(p.ClaimedReward, c.claimed);
        auto unclaimed = p.GetUnclaimedRewards();
        ASSERT_EQ(unclaimed.has_value(), c.unclaimed.has_value());
        if (unclaimed) {
            std::vector<ItemPtr> want;
            for (int i : *c.unclaimed) want.push_back(p.GetReward(i));
            EXPECT_EQ(*unclaimed, want);
        }
        EXPECT_EQ(p.GetReward(-1), nullptr);
        EXPECT_EQ(p.GetReward(static_cast<int>(c.levels.size())), nullptr);
    }
}

// The configuration's own queries, including NextRequired past the last level.
TEST_F(AProgressTest, ConfigurationFindsLevelsAndPairs) {
    auto c = Road({0, 10, 30});
    int cur = -5, next = -5;
    EXPECT_EQ(c->GetLevel(0, cur, next), 0);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(next, 10);
    EXPECT_EQ(c->GetLevel(29, cur, next), 1);
    EXPECT_EQ(cur, 10);
    EXPECT_EQ(next, 30);
    EXPECT_EQ(c->GetLevel(30, cur, next), 2);
    EXPECT_EQ(cur, 30);
    EXPECT_EQ(next, kNone);
    EXPECT_EQ(Road({})->GetLevel(7, cur, next), -1);
    EXPECT_EQ(next, kNone);
    EXPECT_EQ(c->GetExpValesForLevel(1), std::make_optional(std::make_pair(10, 30)));
    // The last level has no upper threshold, so it has no pair, the same answer as for an index
    // below 0.
    EXPECT_EQ(c->GetExpValesForLevel(2), std::nullopt);
    EXPECT_EQ(c->GetExpValesForLevel(-1), std::nullopt);
}

// The change event lists the rewards of the levels passed over, strictly between old and new.
TEST_F(AProgressTest, TheChangeEventListsTheLevelsPassedOver) {
    AProgress p;
    p.Config = Road({0, 10, 30, 60});
    p.Init(0);
    std::vector<std::optional<ItemList>> lists;
    std::vector<int> deltas;
    // Added after Init, so the entries recorded are those of the three reports alone. The list
    // comes by reference and is copied, because it is checked after the event has returned.
    p.EventOnProgressChange.Add([&](ItemPtr, int, int, int delta, const std::optional<ItemList>& list) {
        deltas.push_back(delta);
        lists.push_back(list);
    });
    p.ReportProgress(4);   // no level
    p.ReportProgress(8);   // one level: nothing passed over
    p.ReportProgress(50);  // 62 points: levels 2 and 3, level 2 passed over
    ASSERT_EQ(deltas, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(lists[0].has_value());
    ASSERT_TRUE(lists[1].has_value());
    EXPECT_TRUE(lists[1]->empty());
    ASSERT_TRUE(lists[2].has_value());
    EXPECT_EQ(*lists[2], ItemList{p.GetReward(2)});
}

// The three numbers are saved scrambled under the key's names and read back; a road without a
// key keeps its values in memory and says so on every save and load.
TEST_F(AProgressTest, SavesUnderItsKeysOrSaysItCannot) {
    AProgress p;
    p.Config = Road({0, 10, 30});
    p.Init(0);
    p.ReportProgress(12);
    p.ClaimReward(0);
    p.Save();
    for (const char* key : {"Road_Progress_cr", "Road_Level_cr", "Road_RwdIndex_cr"})
        EXPECT_TRUE(Engine::Prefs::HasKey(key)) << key;
    EXPECT_EQ(Persistence::GetEncrypted<int>("Road_Progress", -7), 12);

    AProgress back;
    back.Config = p.Config;
    // Init starts the road at amount 0, so the 12 below has to come from Load. The interval isn't
    // among the three saved keys and must be worked out again from level 1: 10 to 30.
    back.Init(0);
    back.Load();
    EXPECT_EQ(back.CurrentAmount, 12);
    EXPECT_EQ(back.CurrentLevel, 1);
    EXPECT_EQ(back.ClaimedReward, 0);
    EXPECT_EQ(back.CurrentInterval->Amount, 10);
    EXPECT_EQ(back.CurrentInterval->MaxAmount, 30);

    AProgress keyless;
    keyless.Config = Road({0, 10}, "");
    keyless.Init(3);
    keyless.Save();
    keyless.Load();
    EXPECT_EQ(log->Count(LogLevel::Error, "Empty save keys! Check progress config!"), 2);
    EXPECT_EQ(keyless.CurrentAmount, 3);
    // With an empty key the names would begin with the underscore, as in _Progress; rfind from
    // position 0 returns 0 exactly for such a name.
    for (const auto& key : Engine::Prefs::Store().Keys())
        EXPECT_NE(key.rfind("_", 0), 0u) << key;  // nothing keyless saved
}

// A saved level with no next level is reported with its three numbers and kept safe.
TEST_F(AProgressTest, ALoadedLevelWithoutANextOneIsReported) {
    // Written straight to the store to get a state on the last level: 45 points is past 30, and
    // level 2 has no successor to end its interval.
    Persistence::SaveEncrypted("Road_Progress", 45);
    Persistence::SaveEncrypted("Road_Level", 2);
    Persistence::SaveEncrypted("Road_RwdIndex", 1);
    AProgress p;
    p.Config = Road({0, 10, 30});
    p.Init(0);
    p.Load();
    EXPECT_TRUE(log->Has(LogLevel::Error,
                         "Unable to initialize AProgress from save data!  Amount: 45  Level: 2  ClaimedReward: 1"));
    EXPECT_EQ(p.CurrentInterval->Amount, 30);
    EXPECT_EQ(p.CurrentInterval->MaxAmount, kNone);
    p.SetLevel(2);
    EXPECT_TRUE(log->Has(LogLevel::Error, "Something went wrong here!"));
    // Level 0 does have a successor, so the interval closes again at that level's threshold, 10.
    p.SetLevel(0);
    EXPECT_EQ(p.CurrentInterval->MaxAmount, 10);
}
