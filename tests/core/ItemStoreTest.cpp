/*
 * Exercises an item store that files items by type and then by UID, each level in arrival order.
 * Items go in as copies, but lookups hand out the stored objects themselves, so a caller can
 * change the store through them. Adding and removing raise an event with the item, the signed
 * change and a flag passed through from the call. Removal answers through an output item, which
 * means the stock left on success and the missing amount on failure. Data stays absent until the
 * first real item arrives.
 */
#include <gtest/gtest.h>

#include "core/ItemStore.h"
#include "support/EngineFixture.h"

using namespace Kordan;

class ItemStoreTest : public TestSupport::EngineFixture {
protected:
    struct Change {
        ItemPtr item;
        int delta;
        bool instant;
    };
    // Records each event for the test to inspect. The item is kept as the pointer received, so a
    // later change to the stored object shows in the recorded entry too. The handler captures the
    // fixture, which outlives the stores local to each test.
    void Watch(ItemStore& s) {
        s.EventOnItemChanged.Add([this](ItemPtr i, int d, bool b) { changes.push_back({i, d, b}); });
    }
    std::vector<Change> changes;
};

TEST_F(ItemStoreTest, AddKeepsPrivateCopiesAndAddsAmounts) {
    ItemStore s;
    Watch(s);
    EXPECT_FALSE(s.Data.has_value());
    // A null item neither creates the container nor raises an event.
    s.Add(ItemPtr{}, true);
    EXPECT_FALSE(s.Data.has_value());
    EXPECT_TRUE(changes.empty());

    auto mine = Item::Make("WEAPON", "Saw", 2, 0);
    s.Add(mine, false);
    auto stored = s.Get("WEAPON", "Saw");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, mine);  // never the caller's object
    mine->Amount = 50;
    EXPECT_EQ(stored->Amount, 2);

    // Amounts add up, 2 + 1 = 3, while the incoming MaxAmount of 5 is dropped.
    s.Add(Item::Make("WEAPON", "Saw", 1, 5), true);
    EXPECT_EQ(stored->Amount, 3);
    EXPECT_EQ(stored->MaxAmount, 0);  // the stored MaxAmount stays
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].item, stored);
    EXPECT_EQ(changes[1].delta, 1);
    EXPECT_TRUE(changes[1].instant);

    // Handing out its own objects: a change through Get is a change of the store.
    s.Get("WEAPON", "Saw")->Amount = 10;
    EXPECT_TRUE(s.Has("WEAPON", "Saw", 10));
}

TEST_F(ItemStoreTest, ListAddAndGetters) {
    ItemStore s;
    // The null entry is passed over and the items after it still go in.
    s.Add(ItemList{Item::Make("ARMOR", "Plate", 1), Item::Make("WEAPON", "Saw", 1), nullptr,
                   Item::Make("ARMOR", "Box", 2)});
    s.Add(std::optional<ItemList>{});
    ASSERT_NE(s.Get("ARMOR"), nullptr);
    std::vector<std::string> order;
    for (auto& [uid, item] : *s.Get("ARMOR")) order.push_back(uid);
    EXPECT_EQ(order, (std::vector<std::string>{"Plate", "Box"}));  // arrival order
    EXPECT_EQ(s.Get("PILOT"), nullptr);
    EXPECT_EQ(s.Get(""), nullptr);
    EXPECT_EQ(s.Get("ARMOR", ""), nullptr);
    EXPECT_EQ(s.Get(Item::Make("ARMOR", "Box"))->Amount, 2);
    EXPECT_EQ(s.Get(ItemPtr{}), nullptr);
}

TEST_F(ItemStoreTest, RemoveReportsShortfallOrRemainder) {
    ItemStore s;
    Watch(s);
    s.Add(Item::Make("WEAPON", "Saw", 2));
    changes.clear();
    ItemPtr remained;

    // Asking for 3 with 2 held fails as a whole: the output holds the missing 1, the stock stays
    // at 2 and no event is raised.
    EXPECT_FALSE(s.Remove("WEAPON", "Saw", 3, remained));
    EXPECT_EQ(remained->Amount, 1);
    EXPECT_EQ(s.Get("WEAPON", "Saw")->Amount, 2);
    EXPECT_TRUE(changes.empty());

    // For an unknown item the whole request counts as missing, so the output carries all 3 under
    // the requested names.
    EXPECT_FALSE(s.Remove("WEAPON", "Drill", 3, remained));
    EXPECT_EQ(remained->ToString(), "Item: WEAPON/Drill [3/0]");
    EXPECT_FALSE(s.Remove("", "Saw", 1, remained));
    EXPECT_FALSE(s.Remove(ItemPtr{}, remained));
    // The output from the Drill call is overwritten, so a caller must test it for null after a
    // refused request.
    EXPECT_EQ(remained, nullptr);

    // Now 2 - 1 leaves 1, so the output is the remainder rather than a shortfall, and the event
    // carries the change as a negative number.
    EXPECT_TRUE(s.Remove("WEAPON", "Saw", 1, remained, true, true));
    EXPECT_EQ(remained->Amount, 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].delta, -1);
    EXPECT_EQ(changes[0].item->Amount, 1);
}

TEST_F(ItemStoreTest, RemoveToZeroDeletesOnlyWhenAsked) {
    ItemStore s;
    s.Add(Item::Make("WEAPON", "Saw", 2));
    s.Add(Item::Make("ARMOR", "Plate", 2));
    s.Add(Item::Make("ARMOR", "Box", 1));
    ItemPtr remained;

    EXPECT_TRUE(s.Remove("WEAPON", "Saw", 2, remained, false, true));
    EXPECT_EQ(remained->Amount, 0);
    EXPECT_EQ(s.Get("WEAPON"), nullptr);  // the type went with its last UID

    // With the last argument false the entry stays at amount 0. It can still be found, and asking
    // whether the store has 0 of it is true.
    EXPECT_TRUE(s.Remove("ARMOR", "Plate", 2, remained, false, false));
    EXPECT_NE(s.Get("ARMOR", "Plate"), nullptr);
    EXPECT_TRUE(s.Has("ARMOR", "Plate", 0));
    EXPECT_FALSE(s.Has("ARMOR", "Plate", 1));
    EXPECT_FALSE(s.Has("ARMOR", "Nope", 0));  // 0 of an unknown item is false

    EXPECT_TRUE(s.Remove("ARMOR", "Box", 1, remained, false, true));
    EXPECT_NE(s.Get("ARMOR"), nullptr);  // Plate is still there
}

TEST_F(ItemStoreTest, ListRemoveCollectsEachRemained) {
    ItemStore s;
    s.Add(Item::Make("A", "x", 5));
    ItemList remained;
    // Requests run in order and each fills the output slot at its own position: 5 - 2 leaves 3,
    // null gives null, the unknown y lacks 1, and asking for 9 of the remaining 3 lacks 6. One
    // failure does not stop or undo the others.
    s.Remove(ItemList{Item::Make("A", "x", 2), nullptr, Item::Make("A", "y", 1), Item::Make("A", "x", 9)}, remained,
             true);
    ASSERT_EQ(remained.size(), 4u);
    EXPECT_EQ(remained[0]->Amount, 3);
    EXPECT_EQ(remained[1], nullptr);
    EXPECT_EQ(remained[2]->Amount, 1);
    EXPECT_EQ(remained[3]->Amount, 6);
    EXPECT_EQ(s.Get("A", "x")->Amount, 3);
}

TEST_F(ItemStoreTest, EmptyNamesAreStoredButNeverFound) {
    ItemStore s;
    s.Add(Item::Make("", "x", 1));
    s.Add(Item::Make("A", "", 1));
    EXPECT_TRUE(s.Data.has_value());
    // The empty type and A are two separate outer keys.
    EXPECT_EQ(s.Data->size(), 2u);
    EXPECT_EQ(s.Get("", "x"), nullptr);
    EXPECT_FALSE(s.Has("A", "", 0));
    ItemPtr r;
    EXPECT_FALSE(s.Remove("A", "", 1, r));
}

TEST_F(ItemStoreTest, ClearAndCopies) {
    ItemStore s;
    Watch(s);
    s.Add(Item::Make("A", "x", 5));
    // The copy owns its own items but takes no subscribers, so clearing the original leaves its 5
    // in place.
    ItemStore copy(s);
    EXPECT_NE(copy.Get("A", "x"), s.Get("A", "x"));
    EXPECT_FALSE(copy.EventOnItemChanged.HasSubscribers());
    s.Clear();
    // Clearing leaves an empty container, unlike a new store, whose Data is absent and is written
    // as null.
    EXPECT_TRUE(s.Data.has_value());
    EXPECT_TRUE(s.Data->empty());
    EXPECT_EQ(copy.Get("A", "x")->Amount, 5);
}

TEST_F(ItemStoreTest, JsonShape) {
    ItemStore empty;
    EXPECT_EQ(Engine::JsonText(Engine::Json(empty)), R"({"Data":null})");
    ItemStore s;
    // ARMOR arrives between two WHEEL items, so the text must group by type in order of first
    // arrival and must not sort the keys: W1 comes before W0.
    s.Add(Item::Make("WHEEL", "W1", 2));
    s.Add(Item::Make("ARMOR", "A1", 1));
    s.Add(Item::Make("WHEEL", "W0", 1));
    std::string text = Engine::JsonText(Engine::Json(s));
    EXPECT_EQ(text, R"({"Data":{"WHEEL":{"W1":{"Type":"WHEEL","UID":"W1","Amount":2,"MaxAmount":0},)"
                    R"("W0":{"Type":"WHEEL","UID":"W0","Amount":1,"MaxAmount":0}},)"
                    R"("ARMOR":{"A1":{"Type":"ARMOR","UID":"A1","Amount":1,"MaxAmount":0}}}})");
    auto back = Engine::Json::parse(text).get<ItemStore>();
    // Comparing text rather than single items also proves that reading keeps the order.
    EXPECT_EQ(Engine::JsonText(Engine::Json(back)), text);

    // The keys are the identity even when an entry says otherwise.
    auto odd =
        Engine::Json::parse(R"({"Data":{"A":{"x":{"Type":"B","UID":"y","Amount":3}}},"More":1})").get<ItemStore>();
    // The unknown key More and the entry's absent MaxAmount do not stop the read.
    EXPECT_EQ(odd.Get("A", "x")->Amount, 3);
    EXPECT_EQ(odd.Get("A", "x")->UID, "x");
}
