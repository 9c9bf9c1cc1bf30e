/*
 * Pins down how a loot box and the row of slots pass through JSON, and how boxes are copied. A
 * helper builds one fully filled box that is in the middle of opening. The first test writes a
 * mixed row to exact text and reads it back, the second feeds in sparse and malformed text, and
 * the third changes a copy and checks that its source stays as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "lootbox/FLootBox.h"

using namespace Kordan;

namespace {
FLootBoxPtr Opening() {
    auto b = std::make_shared<FLootBox>();
    b->UID = "RARE";
    b->OpenConditions = Item::Make("Time", "OpenSeconds", 12, 900);
    b->GACHAuid = "RARE_G";
    b->State = FLootBox::EState::OPENING;
    // The 250 milliseconds come out as ".2500000", seven fractional digits, and the Utc kind adds
    // the trailing Z; the default label of the blank box is written without one.
    b->TimeLabel = Engine::DateTime(2026, 12, 23, 10, 0, 0, 250, Engine::DateTime::Kind::Utc);
    b->RewardAmount = 4;
    return b;
}
}  // namespace

TEST(FLootBoxTest, SlotRowJsonLayout) {
    FLootBoxStore store;
    // A null slot has to come back as null and a blank record as a record, so the row holds both
    // beside the filled box.
    store.Slots = {nullptr, Opening(), std::make_shared<FLootBox>()};
    store.SimultaneousOpeningBoxesCount = 2;
    // The whole text is compared, so key order and the numeric State (OPENING is 3) belong to the
    // stored format; renumbering the enum would break this.
    EXPECT_EQ(
        Engine::JsonText(Engine::Json(store)),
        R"({"Slots":[null,{"UID":"RARE","OpenConditions":{"Type":"Time","UID":"OpenSeconds","Amount":12,"MaxAmount":900},)"
        R"("GACHAuid":"RARE_G","State":3,"TimeLabel":"2026-12-23T10:00:00.2500000Z","RewardAmount":4},)"
        R"({"UID":"","OpenConditions":null,"GACHAuid":"","State":0,"TimeLabel":"0001-01-01T00:00:00.0000000","RewardAmount":0}],)"
        R"("SimultaneousOpeningBoxesCount":2})");

    auto back = Engine::Json(store).get<FLootBoxStore>();
    ASSERT_EQ(back.Slots.size(), 3u);
    EXPECT_EQ(back.Slots[0], nullptr);
    ASSERT_TRUE(back.Slots[1]);
    EXPECT_EQ(back.Slots[1]->TimeLabel, store.Slots[1]->TimeLabel);
    EXPECT_EQ(back.Slots[1]->TimeLabel.GetKind(), Engine::DateTime::Kind::Utc);
    EXPECT_EQ(back.Slots[1]->State, FLootBox::EState::OPENING);
    EXPECT_EQ(back.Slots[1]->OpenConditions->MaxAmount, 900);
    EXPECT_TRUE(back.Slots[2]->TimeLabel.IsZero());
    EXPECT_EQ(back.SimultaneousOpeningBoxesCount, 2);
}

TEST(FLootBoxTest, ReadingIsLenientButABadTimeTextFails) {
    // Absent keys leave the defaults in place and the unknown key is ignored.
    auto box = Engine::Json::parse(R"({"UID":"COMMON","Extra":1})").get<FLootBox>();
    EXPECT_EQ(box.UID, "COMMON");
    EXPECT_EQ(box.State, FLootBox::EState::NONE);
    EXPECT_TRUE(box.TimeLabel.IsZero());
    EXPECT_ANY_THROW(Engine::Json::parse(R"({"UID":"COMMON","TimeLabel":"yesterday"})").get<FLootBox>());
}

TEST(FLootBoxTest, CopiesAreIndependentAndEmptinessIsAMissingUID) {
    auto original = Opening();
    auto copy = FLootBox::Copy(original);
    EXPECT_NE(copy, original);
    // The condition is a separate object behind a pointer; if the copy shared it, writing 500
    // below would also change the original's 12.
    EXPECT_NE(copy->OpenConditions, original->OpenConditions);
    copy->OpenConditions->Amount = 500;
    copy->State = FLootBox::EState::READY_TO_OPEN;
    EXPECT_EQ(original->OpenConditions->Amount, 12);
    EXPECT_EQ(original->State, FLootBox::EState::OPENING);
    EXPECT_EQ(copy->UID, "RARE");
    EXPECT_EQ(copy->GACHAuid, "RARE_G");
    EXPECT_EQ(copy->TimeLabel, original->TimeLabel);
    EXPECT_EQ(copy->RewardAmount, 4);

    // Copying null yields a blank box, not null, so a caller can read its fields at once.
    auto blank = FLootBox::Copy(nullptr);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->UID.empty());
    EXPECT_EQ(blank->OpenConditions, nullptr);
    EXPECT_TRUE(FLootBox::IsEmpty(blank));
    EXPECT_TRUE(FLootBox::IsEmpty(nullptr));
    EXPECT_FALSE(FLootBox::IsEmpty(original));
}
