/*
 * Exercises the gacha configuration from authored JSON to lookup. The lists are filled first,
 * BuildTable then indexes the boxes, and Get answers from that index, while GetMultiBox finds
 * multi boxes by their UID. The tests cover duplicates, missing lists and a second build.
 */
#include <gtest/gtest.h>

#include "lootbox/GachaConfigSO.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using Engine::LogLevel;

class GachaConfigSOTest : public TestSupport::EngineFixture {};

TEST_F(GachaConfigSOTest, ReadsTheAuthoredFormAndIndexesTheFirstBoxOfEachUID) {
    auto j = Engine::Json::parse(R"({
      "MultiBoxes": [{"UID": "M", "GachaBoxes": [{"Type": "", "UID": "A", "Amount": 1, "MaxAmount": 3}]}],
      "Boxes": [
        {"BoxUID": "A", "RewardsList": [{"Item": {"Type": "WHEEL", "UID": "W1", "Amount": 1, "MaxAmount": 2}, "Weight": 5}]},
        {"BoxUID": "B", "RewardsList": []},
        {"BoxUID": "A", "RewardsList": null}
      ]})");
    auto so = j.get<GachaConfigSO>();
    // Has to follow the loading of Boxes, since Get relies on what this call indexes.
    so.BuildTable();
    ASSERT_TRUE(so.Boxes);
    ASSERT_EQ(so.Boxes->size(), 3u);
    // Boxes 0 and 2 are both named "A"; the first one stays in the index and the later one does
    // not replace it.
    EXPECT_EQ(so.Get("A"), (*so.Boxes)[0]);
    EXPECT_EQ(so.Get("B"), (*so.Boxes)[1]);
    EXPECT_EQ(so.Get("a"), nullptr);  // exact comparison
    EXPECT_EQ(so.Get("C"), nullptr);
    auto& entry = (*so.Get("A")->RewardsList)[0];
    EXPECT_EQ(entry.Item->UID, "W1");
    EXPECT_EQ(entry.Item->MaxAmount, 2);
    EXPECT_EQ(entry.Weight, 5);
    // A null list stays distinct from the empty list of "B": the optional holds no value.
    EXPECT_FALSE((*so.Boxes)[2]->RewardsList.has_value());
    EXPECT_EQ(log->Count(LogLevel::Error), 0);

    ASSERT_TRUE(so.GetMultiBox("M"));
    EXPECT_EQ((*so.GetMultiBox("M")->GachaBoxes)[0]->MaxAmount, 3);
    EXPECT_EQ(so.GetMultiBox("m"), nullptr);
    EXPECT_EQ(so.GetMultiBox(""), nullptr);
}

TEST_F(GachaConfigSOTest, AnEmptyOrMissingBoxListIsLoggedAndFindsNothing) {
    // Runs twice, once without a list and once with a list of no boxes; both must log one error.
    for (auto boxes : {std::optional<std::vector<BoxDataPtr>>{},
                       std::optional<std::vector<BoxDataPtr>>{std::vector<BoxDataPtr>{}}}) {
        log->Clear();
        GachaConfigSO so;
        so.Boxes = boxes;
        so.BuildTable();
        EXPECT_EQ(log->Count(LogLevel::Error, "GACHA boxes config is empty!"), 1);
        EXPECT_EQ(so.Get("A"), nullptr);
        EXPECT_EQ(so.GetMultiBox("M"), nullptr);  // no multi box list either
    }
}

TEST_F(GachaConfigSOTest, RebuildingForgetsBoxesThatAreGone) {
    GachaConfigSO so;
    // The trailing null entry checks that indexing passes over missing boxes.
    so.Boxes = std::vector<BoxDataPtr>{std::make_shared<BoxData>(BoxData{"A", {}}), nullptr};
    so.BuildTable();
    EXPECT_TRUE(so.Get("A"));
    so.Boxes = std::vector<BoxDataPtr>{std::make_shared<BoxData>(BoxData{"B", {}})};
    so.BuildTable();
    // The second build must clear the index, or "A" would still be found after leaving the list.
    EXPECT_EQ(so.Get("A"), nullptr);
    EXPECT_TRUE(so.Get("B"));
}
