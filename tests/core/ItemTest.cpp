/*
 * Covers the item value type, its priced wrapper and the list that indexes priced items by UID.
 * Arithmetic works on amounts alone and takes its names from the left operand. Matching needs
 * equal, non-empty type and UID, and the helpers accept null. The list has to build its table
 * before lookups can find anything, and that step also reports duplicates and empty lists through
 * the log.
 */
#include <gtest/gtest.h>

#include "core/Item.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using Engine::LogLevel;

class ItemTest : public TestSupport::EngineFixture {};

TEST_F(ItemTest, CopiesArithmeticAndTextForm) {
    auto a = Item::Make("WEAPON", "Saw", 2, 5);
    Item copy(a);
    EXPECT_EQ(copy.ToString(), "Item: WEAPON/Saw [2/5]");
    // A null pointer gives empty names and zero amounts instead of failing.
    Item fromNothing(ItemPtr{});
    EXPECT_EQ(fromNothing.ToString(), "Item: / [0/0]");

    // Both numbers add, 2 + 3 = 5 and 5 + 1 = 6, though the names differ: the operator does not
    // check that the items match.
    Item sum = *a + Item("X", "Y", 3, 1);
    EXPECT_EQ(sum.ToString(), "Item: WEAPON/Saw [5/6]");
    // Subtraction does not stop at zero: 2 - 3 gives -1.
    Item diff = *a - Item("X", "Y", 3, 1);
    EXPECT_EQ(diff.ToString(), "Item: WEAPON/Saw [-1/4]");
    EXPECT_EQ(a->Amount, 2);  // the operands are untouched
    EXPECT_EQ(Plumora::ToString(nullptr), "");
}

TEST_F(ItemTest, MatchingHelpers) {
    auto w = Item::Make("WEAPON", "Saw", 1);
    // Amounts play no part in a match, and an item with an empty type or UID does not even match
    // an identical one.
    struct Case {
        ItemPtr a, b;
        bool equal;
    } cases[] = {
        {w, Item::Make("WEAPON", "Saw", 9, 9), true},
        {w, Item::Make("WEAPON", "saw"), false},  // case-sensitive
        {w, Item::Make("ARMOR", "Saw"), false},
        {w, nullptr, false},
        {nullptr, w, false},
        {Item::Make("", "Saw"), Item::Make("", "Saw"), false},
        {Item::Make("WEAPON", ""), Item::Make("WEAPON", ""), false},
    };
    for (auto& c : cases)
        EXPECT_EQ(Plumora::TypeUIDEqual(c.a, c.b), c.equal) << ToString(c.a) << " vs " << ToString(c.b);

    ItemList list{Item::Make("ARMOR", "Saw"), nullptr, Item::Make("WEAPON", "Saw", 4), Item::Make("WEAPON", "Saw", 5)};
    // Index 0 shares just the UID, index 1 is null, and indices 2 and 3 both match, so the earlier
    // one wins.
    EXPECT_EQ(Plumora::GetFirstWithTypeUID(list, w), list[2]);
    EXPECT_EQ(Plumora::GetFirstWithTypeUID(list, nullptr), nullptr);
    EXPECT_EQ(Plumora::GetFirstWithTypeUID(nullptr, w), nullptr);

    EXPECT_TRUE(Plumora::IsLootBox(Item::Make("LootBox", "COMMON")));
    EXPECT_FALSE(Plumora::IsLootBox(Item::Make("lootbox", "COMMON")));
    EXPECT_FALSE(Plumora::IsLootBox(nullptr));
}

TEST_F(ItemTest, ItemWithPriceCopiesDeeplyAndAddsToData) {
    ItemWithPrice p("Resource", "Gold", 10);
    EXPECT_EQ(p.Data->MaxAmount, 0);
    EXPECT_EQ(p.Cost, nullptr);
    p.Cost = Item::Make("Resource", "Gem", 2);

    ItemWithPrice copy(p);
    EXPECT_NE(copy.Data, p.Data);
    EXPECT_NE(copy.Cost, p.Cost);
    copy.Data->Amount = 99;
    EXPECT_EQ(p.Data->Amount, 10);

    // The amounts of Data add up to 10 + 5 = 15. Unlike the copy constructor, the operator shares
    // the left operand's Cost object, so changing it through the sum also changes p.
    ItemWithPrice sum = p + ItemWithPrice("Other", "Thing", 5);
    EXPECT_EQ(sum.ToString(), "Item: Resource/Gold [15/0]");
    EXPECT_EQ(sum.Cost, p.Cost);
    EXPECT_EQ((p - ItemWithPrice("Other", "Thing", 5)).ToString(), "Item: Resource/Gold [5/0]");
    // A default priced item prints no numbers at all, where a default Item prints zeros.
    EXPECT_EQ(ItemWithPrice().ToString(), "Item: / [/]");
}

TEST_F(ItemTest, JsonShapes) {
    EXPECT_EQ(Engine::JsonText(Engine::Json(Item("WEAPON", "Saw", 1, 0))),
              R"({"Type":"WEAPON","UID":"Saw","Amount":1,"MaxAmount":0})");
    ItemWithPrice p("Resource", "Gold", 3);
    EXPECT_EQ(Engine::JsonText(Engine::Json(p)),
              R"({"Data":{"Type":"Resource","UID":"Gold","Amount":3,"MaxAmount":0},"Cost":null})");
    // Unknown keys are ignored, an absent MaxAmount reads as 0 and an absent Cost stays null.
    auto back = Engine::Json::parse(R"({"Data":{"Type":"A","UID":"B","Amount":4},"Extra":1})").get<ItemWithPrice>();
    EXPECT_EQ(back.ToString(), "Item: A/B [4/0]");
    EXPECT_EQ(back.Cost, nullptr);
}

TEST_F(ItemTest, ItemsSOIndexesByUID) {
    auto so = Engine::Json::parse(R"({"WithCost":[
        {"Data":{"Type":"WHEEL","UID":"W1","Amount":1}},
        {"Data":{"Type":"ARMOR","UID":"A1","Amount":2},"Cost":{"Type":"Resource","UID":"Gold","Amount":5}},
        {"Data":{"Type":"ARMOR","UID":"W1","Amount":7}}
      ],"OverrideItemsType":""})")
                  .get<ItemsSO>();
    // The index uses the UID alone, so the ARMOR entry named W1 collides with the WHEEL entry
    // although their types differ.
    so.BuildTable();
    ASSERT_NE(so.Get("A1"), nullptr);
    EXPECT_EQ(so.Get("A1")->Cost->Amount, 5);
    EXPECT_EQ(so.Get("W1")->Data->Amount, 1);  // the first of a repeated UID stays
    EXPECT_TRUE(Logged(LogLevel::Error, "Duplicate item UID: W1  Skip..."));
    EXPECT_EQ(so.Get(""), nullptr);
    EXPECT_EQ(so.Get("nope"), nullptr);

    ItemsSO over;
    over.WithCost.push_back(std::make_shared<ItemWithPrice>("x", "Gold", 1));
    // A non-empty override replaces the type of the entries, here x, when the table is built.
    over.OverrideItemsType = "Resource";
    over.BuildTable();
    EXPECT_EQ(over.Get("Gold")->Data->Type, "Resource");
}

TEST_F(ItemTest, ItemsSOWithoutEntriesLogs) {
    for (auto text : {R"({})", R"({"WithCost":[]})", R"({"WithCost":null})"}) {
        // The log is cleared each round so that the count of one belongs to this text: a missing,
        // an empty and a null list must each log the error once.
        log->Clear();
        auto so = Engine::Json::parse(text).get<ItemsSO>();
        so.BuildTable();
        EXPECT_EQ(log->Count(LogLevel::Error, "Empty item list!"), 1) << text;
        EXPECT_EQ(so.Get("x"), nullptr);
    }
}
