/*
 * Covers two lookups on the loot box configuration: GetBox finds a kind by its whole UID ignoring
 * case, and IsSupplyBox recognises supply kinds by a case-sensitive prefix.
 */
#include <gtest/gtest.h>

#include "lootbox/LootBoxConfigSO.h"

using namespace Kordan;

namespace {
// The seconds land in MaxAmount, where they act as a marker telling which of two similarly named
// records was returned.
FLootBoxPtr Kind(const char* uid, int seconds) {
    auto b = std::make_shared<FLootBox>();
    b->UID = uid;
    b->OpenConditions = Item::Make("Time", "S", 0, seconds);
    return b;
}
}  // namespace

TEST(LootBoxConfigSOTest, BoxKindsAreFoundIgnoringCaseFirstMatchFirst) {
    LootBoxConfigSO so;
    EXPECT_EQ(so.GetBox("COMMON"), nullptr);  // no list
    // "Common" and "COMMON" differ only in case, so even the exact spelling "COMMON" must return
    // the earlier record with 10; the leading null has to be skipped.
    so.LootBoxes = std::vector<FLootBoxPtr>{nullptr, Kind("Common", 10), Kind("COMMON", 20), Kind("SUPPLY", 30)};
    struct Case {
        const char* asked;
        int seconds;
    } cases[] = {{"common", 10}, {"COMMON", 10}, {"cOmMoN", 10}, {"supply", 30}};
    for (auto& c : cases) {
        auto box = so.GetBox(c.asked);
        ASSERT_TRUE(box) << c.asked;
        EXPECT_EQ(box->OpenConditions->MaxAmount, c.seconds) << c.asked;
    }
    EXPECT_EQ(so.GetBox(""), nullptr);
    // One letter too many or too few must fail, which rules out prefix matching here.
    EXPECT_EQ(so.GetBox("COMMONER"), nullptr);
    EXPECT_EQ(so.GetBox("COMMO"), nullptr);
}

TEST(LootBoxConfigSOTest, SupplyBoxesBeginWithThePrefix) {
    struct Case {
        const char* uid;
        bool supply;
    } cases[] = {{"SUPPLY", true},   {"SUPPLY_DAILY", true}, {"supply", false},
                 {"XSUPPLY", false}, {"SUPPL", false},       {"", false}};
    for (auto& c : cases) EXPECT_EQ(LootBoxConfigSO::IsSupplyBox(Kind(c.uid, 1)), c.supply) << c.uid;
    // A null box counts as no supply box instead of being an error.
    EXPECT_FALSE(LootBoxConfigSO::IsSupplyBox(FLootBoxPtr{}));
}
