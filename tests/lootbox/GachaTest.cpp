/*
 * Tests reward drawing from single weighted tables up to the Gacha object that holds all boxes.
 * InitBoxWithData turns authored weights into running totals, GenerateReward rolls against them,
 * and OpenBox repeats that for a count. Gacha::Init builds the boxes from a configuration, after
 * which OpenBox and OpenMultiBox draw by UID. Randomness is handled by replaying a seed or by
 * drawing often enough to see the whole range.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lootbox/Gacha.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using Engine::LogLevel;

namespace {
GachaItem Entry(const char* uid, int weight, int amount = 1, int maxAmount = 1, const char* type = "WEAPON") {
    return GachaItem{Item::Make(type, uid, amount, maxAmount), weight};
}
BoxDataPtr Box(const char* uid, std::vector<GachaItem> entries) {
    return std::make_shared<BoxData>(BoxData{uid, std::move(entries)});
}
// Passes the entries through the same build step as the real code, so the returned box already
// holds running totals instead of the authored weights.
GachaBox Built(std::vector<GachaItem> entries) {
    GachaBox box;
    box.InitBoxWithData(*Box("B", std::move(entries)));
    return box;
}
}  // namespace

class GachaTest : public TestSupport::EngineFixture {};

TEST_F(GachaTest, BuildingKeepsTheTemplatesAndRunningWeightTotals) {
    auto entries = std::vector<GachaItem>{Entry("A", 1), Entry("B", 0), Entry("C", 3)};
    GachaBox box;
    box.InitBoxWithData(BoxData{"X", entries});
    EXPECT_EQ(box.UID, "X");
    EXPECT_EQ(box.TotalWeight, 4);
    ASSERT_TRUE(box.InnerRewardList);
    std::vector<int> totals;
    for (auto& e : *box.InnerRewardList) totals.push_back(e.Weight);
    // Each Weight becomes the sum so far: 1, then 1 + 0 = 1, then 1 + 3 = 4, the last being
    // TotalWeight.
    EXPECT_EQ(totals, (std::vector<int>{1, 1, 4}));
    EXPECT_EQ((*box.InnerRewardList)[2].Item, entries[2].Item);  // the same template

    // A missing list still yields a present but empty table, and the old total of 4 must not carry
    // over.
    box.InitBoxWithData(BoxData{"Y", std::nullopt});  // rebuilt from scratch
    EXPECT_EQ(box.UID, "Y");
    EXPECT_EQ(box.TotalWeight, 0);
    ASSERT_TRUE(box.InnerRewardList);
    EXPECT_TRUE(box.InnerRewardList->empty());
}

TEST_F(GachaTest, EachDrawTakesTheFirstEntryWhoseRunningTotalExceedsTheRoll) {
    // Weights 1, 0, 3: a roll of 0 gives A, rolls 1..3 give C, B never comes.
    auto box = Built({Entry("A", 1), Entry("B", 0), Entry("C", 3)});
    // The expected list is made with one Range(0, 4) per draw, then the seed is set again so
    // OpenBox sees the same sequence. This holds as long as a draw with the fixed amount 1..1
    // takes a single number from the generator; one more would shift all later results.
    Engine::Random::Seed(77);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(Engine::Random::Range(0, 4) == 0 ? "A" : "C");
    Engine::Random::Seed(77);
    std::vector<std::string> drawn;
    for (auto& item : box.OpenBox(200)) drawn.push_back(item->UID);
    EXPECT_EQ(drawn, expected);
    // B's running total is 1, the same as A's, so a roll low enough for B has already stopped at
    // A.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "B"), 0);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), "A"), 0);
}

TEST_F(GachaTest, AmountsAreDrawnWithBothEndsIncludedIntoNewItems) {
    auto box = Built({Entry("A", 1, 2, 5)});
    std::map<int, int> seen;
    const int draws = 4000;
    for (auto& item : box.OpenBox(draws)) {
        ++seen[item->Amount];
        // The range is settled into Amount when drawing, which is why the result has MaxAmount 0
        // whereas the template keeps 5.
        EXPECT_EQ(item->MaxAmount, 0);
        EXPECT_NE(item, (*box.InnerRewardList)[0].Item);
    }
    ASSERT_EQ(seen.size(), 4u);
    for (int a = 2; a <= 5; ++a) {
        // Four values over 4000 draws average 1000 each; the bounds of 800 and 1200 leave room for
        // chance but would expose a missing end value or a clear bias.
        EXPECT_GT(seen[a], draws / 5) << a;  // about a quarter each
        EXPECT_LT(seen[a], draws * 3 / 10) << a;
    }
    auto fixed = Built({Entry("A", 1, 1, 1)});
    for (auto& item : fixed.OpenBox(20)) EXPECT_EQ(item->Amount, 1);
    EXPECT_EQ((*box.InnerRewardList)[0].Item->Amount, 2);  // the template is untouched
}

TEST_F(GachaTest, OpeningGivesSeparateResultsAndNothingBelowOneDraw) {
    auto box = Built({Entry("A", 4)});
    auto three = box.OpenBox(3);
    ASSERT_EQ(three.size(), 3u);
    // Collects raw addresses: three equal-looking rewards must be three objects, so that changing
    // one cannot alter another.
    std::set<Item*> distinct;
    for (auto& i : three) {
        EXPECT_EQ(i->Type, "WEAPON");
        EXPECT_EQ(i->UID, "A");
        distinct.insert(i.get());
    }
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_TRUE(box.OpenBox(0).empty());
    EXPECT_TRUE(box.OpenBox(-2).empty());
}

TEST_F(GachaTest, AnEmptyTableLogsEveryDrawAndGivesNothing) {
    GachaBox never;  // not built: no table at all
    EXPECT_EQ(never.GenerateReward(), nullptr);
    auto empty = Built({});
    EXPECT_TRUE(empty.OpenBox(2).empty());
    // One error from the unbuilt box plus one for each of the two draws on the empty table makes
    // 3.
    EXPECT_EQ(log->Count(LogLevel::Error, "Rewards are null!"), 3);
}

TEST_F(GachaTest, BadWeightsFallBackToAnEntryAsAuthored) {
    struct Case {
        const char* name;
        std::vector<int> weights;
    };
    // The running totals are 0, 0 in one case and -1, -3 in the other, so no total exceeds a roll
    // of zero or more and the weighted search finds nothing.
    std::vector<Case> cases = {{"all zero", {0, 0}}, {"negative", {-1, -2}}};
    for (auto& c : cases) {
        log->Clear();
        auto box = Built({Entry("A", c.weights[0], 2, 5), Entry("B", c.weights[1], 3, 9)});
        std::set<std::string> uids;
        for (int i = 0; i < 60; ++i) {
            auto item = box.GenerateReward();
            ASSERT_TRUE(item) << c.name;
            uids.insert(item->UID);
            // The fallback copies the entry whole: A stays 2 with maximum 5 and B stays 3 with
            // maximum 9, where a weighted draw would pick an amount and set the maximum to 0.
            EXPECT_EQ(item->Amount, item->UID == "A" ? 2 : 3) << c.name;  // no amount drawn
            EXPECT_EQ(item->MaxAmount, item->UID == "A" ? 5 : 9) << c.name;
        }
        // Both entries must turn up within 60 tries, so the fallback may not settle on a fixed
        // one.
        EXPECT_EQ(uids, (std::set<std::string>{"A", "B"})) << c.name;
        EXPECT_EQ(log->Count(LogLevel::Error, "Couldn't generate reward by weight!"), 60) << c.name;
        // A result is a copy: changing it leaves the table as authored.
        box.GenerateReward()->Amount = 99;
        EXPECT_EQ((*box.InnerRewardList)[0].Item->Amount, 2);
        EXPECT_EQ((*box.InnerRewardList)[1].Item->Amount, 3);
    }
}

TEST_F(GachaTest, PossibleRewardsMergeEntriesOfOneItemIntoTheWidestRange) {
    // The two WEAPON/A entries, 1..2 and 3..4, join into 1..4 at the place of the first. ARMOR/A
    // stays apart because its type differs, and the entry without an item is skipped, leaving
    // three rewards.
    auto box = Built({Entry("A", 1, 1, 2), Entry("B", 0, 5, 5), GachaItem{nullptr, 3}, Entry("A", 2, 3, 4),
                      Entry("A", 1, 1, 1, "ARMOR")});
    auto rewards = box.GetPossibleRewards();
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->size(), 3u);
    auto at = [&](std::size_t i) { return (*rewards)[i]->ToString(); };
    EXPECT_EQ(at(0), "Item: WEAPON/A [1/4]");
    EXPECT_EQ(at(1), "Item: WEAPON/B [5/5]");  // weight 0 is listed too
    EXPECT_EQ(at(2), "Item: ARMOR/A [1/1]");
    EXPECT_EQ((*box.InnerRewardList)[0].Item->MaxAmount, 2);  // copies were widened, not the table
    // With nothing to list, the result itself tests false; callers have to check it before reading
    // the list.
    EXPECT_FALSE(Built({}).GetPossibleRewards());
    EXPECT_FALSE(GachaBox{}.GetPossibleRewards());
}

TEST_F(GachaTest, InitBuildsOneBoxPerEntryAndReplacesWhatWasThere) {
    GachaConfigSO first;
    first.Boxes = std::vector<BoxDataPtr>{Box("A", {Entry("a", 1)}), nullptr, Box("B", {Entry("b", 1)}),
                                          Box("A", {Entry("second", 1)})};
    first.MultiBoxes = GachaMultiBoxList{std::vector<GachaMultiBoxPtr>{std::make_shared<GachaMultiBox>()}};
    Gacha g;
    g.Init(&first);
    // Four entries give three boxes: the null is skipped, while the second "A" is still built and
    // merely stays behind the first in lookups.
    EXPECT_EQ(g.GachaBoxes.size(), 3u);
    EXPECT_EQ((*g.OpenBox("A", 1))[0]->UID, "a");  // the first box of a UID wins
    EXPECT_FALSE(g.OpenBox("a", 1));               // exact comparison
    EXPECT_FALSE(g.OpenBox("C", 1));
    EXPECT_EQ(g.MultiBoxes, first.MultiBoxes);

    GachaConfigSO second;  // no lists at all
    g.Init(&second);
    EXPECT_TRUE(g.GachaBoxes.empty());
    EXPECT_FALSE(g.MultiBoxes);
    // Fills the object again before passing null; after the empty configuration there would be
    // nothing left for Init(nullptr) to clear.
    g.Init(&first);
    g.Init(nullptr);
    EXPECT_TRUE(g.GachaBoxes.empty());
    EXPECT_FALSE(g.GetPossibleReward("A"));
}

TEST_F(GachaTest, PossibleRewardOfAKnownBox) {
    GachaConfigSO so;
    so.Boxes = std::vector<BoxDataPtr>{Box("A", {Entry("x", 1, 1, 3)})};
    Gacha g;
    g.Init(&so);
    auto r = g.GetPossibleReward("A");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0]->ToString(), "Item: WEAPON/x [1/3]");
}

TEST_F(GachaTest, MultiBoxesDrawCountsWithTheUpperEndExcluded) {
    GachaConfigSO so;
    so.Boxes = std::vector<BoxDataPtr>{Box("A", {Entry("a", 1)}), Box("B", {Entry("b", 1)})};
    auto multi = [](const char* uid, ItemList boxes) {
        return std::make_shared<GachaMultiBox>(GachaMultiBox{uid, std::move(boxes)});
    };
    // For "M", A gives 1 or 2 results because 3 is excluded, B gives 2, and the unknown box and
    // the null add nothing. The other two multi boxes tell an empty list from an absent one.
    so.MultiBoxes = GachaMultiBoxList{std::vector<GachaMultiBoxPtr>{
        multi("M", {Item::Make("", "A", 1, 3), Item::Make("", "B", 2, 2), Item::Make("", "Missing", 1, 5), nullptr}),
        multi("Empty", {}), std::make_shared<GachaMultiBox>(GachaMultiBox{"NoList", std::nullopt})}};
    Gacha g;
    g.Init(&so);
    std::set<long> countsOfA;
    for (int i = 0; i < 200; ++i) {
        auto out = g.OpenMultiBox("M");
        long a = std::count_if(out.begin(), out.end(), [](const ItemPtr& it) { return it->UID == "a"; });
        countsOfA.insert(a);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(a) + 2);  // B's empty range gives its lower end
        // Results keep the order of the multi box's list, with the rewards of A before those of B.
        for (std::size_t k = 0; k < out.size(); ++k)
            EXPECT_EQ(out[k]->UID, k < static_cast<std::size_t>(a) ? "a" : "b");
    }
    // 200 rounds are enough to see both counts; a 3 here would mean the upper end had become
    // included.
    EXPECT_EQ(countsOfA, (std::set<long>{1, 2}));
    EXPECT_TRUE(g.OpenMultiBox("Empty").empty());
    EXPECT_TRUE(g.OpenMultiBox("NoList").empty());
    EXPECT_TRUE(g.OpenMultiBox("Unknown").empty());
    EXPECT_TRUE(g.GetMultiBox("M"));
    EXPECT_FALSE(g.GetMultiBox(""));
    EXPECT_FALSE(g.GetMultiBox("m"));
}
