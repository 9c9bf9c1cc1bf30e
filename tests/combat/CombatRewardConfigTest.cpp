/*
 * Checks how a count of finished combats becomes a reward item and a progress item. The plain
 * tests call GetReward on hand-built rules, then GetCombatEndReward with no game booted. The
 * fixture test boots the game to its lobby, raises TotalCombats one at a time and asks for the
 * reward twice per combat: with false, as at a combat's end, which also stores the combats left,
 * and with true, as the lobby does, which must leave that number alone.
 */
#include <gtest/gtest.h>

#include "combat/CombatRewardConfig.h"
#include "core/Configs.h"
#include "game/CGame.h"
#include "profile/User.h"
#include "support/GameFixture.h"

using namespace Kordan;

namespace {
// The two defaults differ in UID, so a test can tell from the item alone which one GetReward
// chose.
CombatRewardConfig Rule(int cycle) {
    CombatRewardConfig c;
    c.CombatsTillRolette = cycle;
    c.DefaultReward = Item::Make("LootBox", "COMMON", 1, 1);
    c.RouletteDefaultReward = Item::Make("LootBox", "RARE", 1, 1);
    return c;
}
}  // namespace

TEST(CombatRewardConfigTest, CombatsRunInCyclesThatEndInARouletteCombat) {
    struct Case {
        int cycle, combats, amount, max;
        const char* reward;
    };
    // Above zero combats the amounts follow (combats - 1) % cycle + 1: with a cycle of 3, combat 4
    // gives 1 and combat 6 gives 3, the roulette combat. Zero combats stay at 0 with the common
    // reward.
    const Case cases[] = {
        {3, 0, 0, 3, "COMMON"}, {3, 1, 1, 3, "COMMON"},  {3, 2, 2, 3, "COMMON"},
        {3, 3, 3, 3, "RARE"},   {3, 4, 1, 3, "COMMON"},  {3, 6, 3, 3, "RARE"},
        {1, 0, 0, 1, "COMMON"}, {1, 1, 1, 1, "RARE"},    {1, 2, 1, 1, "RARE"},
        {5, 10, 5, 5, "RARE"},  {5, 11, 1, 5, "COMMON"}, {0, 2, 1, 1, "RARE"},  // a cycle below 1 counts as 1
    };
    for (auto& c : cases) {
        auto rule = Rule(c.cycle);
        ItemPtr progress;
        auto reward = rule.GetReward(c.combats, progress);
        ASSERT_TRUE(reward && progress);
        EXPECT_EQ(reward->UID, c.reward) << c.cycle << "/" << c.combats;
        EXPECT_EQ(progress->Amount, c.amount) << c.cycle << "/" << c.combats;
        EXPECT_EQ(progress->MaxAmount, c.max) << c.cycle << "/" << c.combats;
    }
}

TEST(CombatRewardConfigTest, RewardsAreNewItems) {
    auto rule = Rule(3);
    ItemPtr progress;
    auto reward = rule.GetReward(1, progress);
    // Compares pointers, not contents: a shared item would let the write below change the rule
    // itself.
    EXPECT_NE(reward, rule.DefaultReward);
    reward->MaxAmount = 2;  // the game manager writes the slot number here
    EXPECT_EQ(rule.DefaultReward->MaxAmount, 1);
    EXPECT_EQ(rule.GetReward(3, progress)->ToString(), "Item: LootBox/RARE [1/1]");
    CombatRewardConfig unset;
    auto empty = unset.GetReward(1, progress);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Type.empty());  // the game manager refuses it with its error line
}

TEST(CombatRewardConfigTest, WithoutTheGameTheCombatEndRewardIsACommonBoxAtAFullBar) {
    auto r = CombatRewardConfig::GetCombatEndReward(false);
    EXPECT_EQ(r.RewardItem->ToString(), "Item: LootBox/COMMON [1/1]");
    EXPECT_EQ(r.Progress->Amount, 3);
    EXPECT_EQ(r.Progress->MaxAmount, 3);
}

class CombatEndRewardTest : public TestSupport::GameFixture {};

TEST_F(CombatEndRewardTest, EachCombatStoresTheCombatsLeftAndTheLobbyShowsAFullCycleAsEmpty) {
    Engine::Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    ASSERT_TRUE(Configs::I()->CombatRewards);
    auto* user = CGame::I()->MyUser.Get();
    auto lobby = CombatRewardConfig::GetCombatEndReward(true);
    EXPECT_EQ(lobby.Progress->Amount, 0);  // before the first combat
    EXPECT_EQ(lobby.Progress->MaxAmount, 3);

    struct Case {
        int amount;
        const char* reward;
        int left;
        int lobbyAmount;
    };
    // The combats left are 3 minus the amount; the fourth combat starts a new cycle.
    const Case combats[] = {{1, "COMMON", 2, 1}, {2, "COMMON", 1, 2}, {3, "UNCOMMON", 0, 0}, {1, "COMMON", 2, 1}};
    for (int n = 1; n <= 4; ++n) {
        auto& c = combats[n - 1];
        // Must precede the call below, or the first pass would still see zero combats.
        user->UpdateStats("TotalCombats", 1);  // the combat just finished counts
        auto end = CombatRewardConfig::GetCombatEndReward(false);
        EXPECT_EQ(end.Progress->Amount, c.amount) << n;
        EXPECT_EQ(end.Progress->MaxAmount, 3) << n;
        EXPECT_EQ(end.RewardItem->Type, "LootBox") << n;
        EXPECT_EQ(end.RewardItem->UID, c.reward) << n;
        EXPECT_EQ(user->UserStats->Get_INT("WinsTillReward"), c.left) << n;
        // Saved with the stats: a fresh read of the store sees it.
        EXPECT_EQ(Plumora::Stats::Load("DefaultStatsSaveKey")->GetFloat("WinsTillReward"), static_cast<float>(c.left))
            << n;
        // After the third combat this gives 0 where the combat's end gave 3, from the same
        // TotalCombats.
        auto bar = CombatRewardConfig::GetCombatEndReward(true);
        EXPECT_EQ(bar.Progress->Amount, c.lobbyAmount) << n;
        EXPECT_EQ(user->UserStats->Get_INT("WinsTillReward"), c.left) << n;  // the lobby stores nothing
    }
}
