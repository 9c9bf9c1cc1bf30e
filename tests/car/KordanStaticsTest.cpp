/*
 * Covers the helpers that convert between items, full parts, short parts, cars and blueprints,
 * along with asset paths and rarity colours. Going from an item or short part to a full part looks
 * up the catalogue and copies the entry, so it yields null until the configs exist. The way back
 * needs no catalogue, because the short form only drops data. Null input is answered with null, an
 * empty string or an empty list, depending on the helper.
 */
#include <gtest/gtest.h>

#include "car/KordanStatics.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;
using ESide = FSparePart::ESide;
using Engine::Color;
using TestSupport::MakeBlueprint;
using TestSupport::MakePart;
using TestSupport::MakeShort;

class KordanStaticsTest : public TestSupport::EngineFixture {};

TEST_F(KordanStaticsTest, Addresses) {
    EXPECT_EQ(KordanStatics::GetSparePartIconAddrPath("WHEEL", "W1"), "T_Icons_SpareParts[T_Icon_WHEEL_W1]");
    EXPECT_EQ(KordanStatics::GetSparePartPrefabPath(MakePart(EType::WEAPON, "Saw", {0, 0}, {})),
              "Assets/_Kordan/Prefabs/Combat/SpareParts/SparePart_WEAPON_Saw.prefab");
    EXPECT_EQ(KordanStatics::GetSparePartPrefabPath(nullptr), "");
    EXPECT_EQ(KordanStatics::Opposite(ESide::TOP), ESide::BOTTOM);
}

TEST_F(KordanStaticsTest, ItemsAndKinds) {
    auto item = KordanStatics::AsItem(MakePart(EType::FORCE, "Jet", {1, 1}, {}));
    // The item takes the part's kind as its type and has an amount of 1, as it stands for one
    // part.
    EXPECT_EQ(item->ToString(), "Item: FORCE/Jet [1/0]");
    EXPECT_EQ(KordanStatics::AsItem(nullptr), nullptr);
    EXPECT_EQ(KordanStatics::SpareType(item), EType::FORCE);
    // An item type that names no part kind maps to TBA, the same answer as for null.
    EXPECT_EQ(KordanStatics::SpareType(Item::Make("LootBox", "COMMON")), EType::TBA);
    EXPECT_EQ(KordanStatics::SpareType(nullptr), EType::TBA);

    ItemStore store;
    // Stored in mixed order: the result follows a fixed sequence of kinds, not the order in the
    // store. Resource and TBA are left out, and within ARMOR x comes before y.
    for (const char* t : {"FORCE", "WEAPON", "Resource", "WHEEL", "ARMOR", "PILOT", "TBA"})
        store.Add(Item::Make(t, "x", 1));
    store.Add(Item::Make("ARMOR", "y", 3));
    std::vector<std::string> order;
    for (auto& i : KordanStatics::AllSpareParts(store)) order.push_back(i->Type + "/" + i->UID);
    EXPECT_EQ(order, (std::vector<std::string>{"PILOT/x", "ARMOR/x", "ARMOR/y", "WHEEL/x", "WEAPON/x", "FORCE/x"}));
    EXPECT_TRUE(KordanStatics::AllSpareParts(nullptr).empty());
    ItemList appended{Item::Make("keep", "me")};
    // The list is extended, not replaced: the entry already there plus ARMOR x and y makes three.
    // A null store adds nothing.
    KordanStatics::AddItemsByType(&store, EType::ARMOR, appended);
    EXPECT_EQ(appended.size(), 3u);
    KordanStatics::AddItemsByType(nullptr, EType::ARMOR, appended);
    EXPECT_EQ(appended.size(), 3u);
}

TEST_F(KordanStaticsTest, ConversionsNeedTheCatalogue) {
    // These two must run before the configs are made: without a catalogue both conversions give
    // null.
    EXPECT_EQ(KordanStatics::AsPart(Item::Make("WHEEL", "W")), nullptr);
    EXPECT_EQ(KordanStatics::AsSparePart(MakeShort(EType::WHEEL, "W", {0, 0})), nullptr);
    auto* cfg = TestSupport::MakeConfigsWithCatalogue();

    auto part = KordanStatics::AsPart(Item::Make("WHEEL", "W", 5));
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, cfg->AllSpares->Get(EType::WHEEL, "W"));  // a copy, never the entry
    // Changing the copy's health must leave the catalogue at 30, or every later part made from
    // this entry would be damaged too.
    part->Stats->front()->Amount = 1;
    EXPECT_EQ(cfg->AllSpares->Get(EType::WHEEL, "W")->GetHealth(), 30);
    EXPECT_EQ(KordanStatics::AsPart(Item::Make("WHEEL", "Unknown")), nullptr);
    // W exists only as a wheel. The lookup needs kind and UID together, so the same UID under
    // ARMOR finds nothing.
    EXPECT_EQ(KordanStatics::AsPart(Item::Make("ARMOR", "W")), nullptr);
    EXPECT_EQ(KordanStatics::AsPart(Item::Make("LootBox", "W")), nullptr);
    EXPECT_EQ(KordanStatics::AsPart(nullptr), nullptr);

    auto sp = KordanStatics::AsSparePart(MakeShort(EType::ARMOR, "Plate", {3, 2}, 90));
    // Slot and rotation come from the short part, rarity and connectors from the catalogue.
    EXPECT_EQ(sp->Slot, Vec2Int(3, 2));
    EXPECT_EQ(sp->Rotation, 90.f);
    EXPECT_EQ(sp->Rarity, FSparePart::ERarity::RARE);
    EXPECT_EQ(sp->Connectors->size(), 2u);
    auto back = KordanStatics::AsSparePartShort(sp);
    // Comparing the JSON text checks all saved fields of the short part at once.
    EXPECT_EQ(Engine::JsonText(Engine::Json(*back)),
              Engine::JsonText(Engine::Json(*MakeShort(EType::ARMOR, "Plate", {3, 2}, 90))));
    EXPECT_EQ(KordanStatics::AsSparePartShort(nullptr), nullptr);
}

TEST_F(KordanStaticsTest, BlueprintsToCarsAndBack) {
    TestSupport::MakeConfigsWithCatalogue();
    // The order matters: the pilot takes (3, 3) first, so Box is the one to go. Two of the five
    // entries remain.
    auto bp = MakeBlueprint("Car", {
                                       MakeShort(EType::PILOT, "P", {3, 3}),
                                       MakeShort(EType::ARMOR, "Box", {3, 3}),      // the same cell: dropped
                                       MakeShort(EType::ARMOR, "Missing", {4, 3}),  // not in the catalogue: skipped
                                       MakeShort(EType::WHEEL, "W", {9, 0}),        // off the grid: dropped
                                       MakeShort(EType::WEAPON, "Saw", {2, 3}, 180),
                                   });
    // Clears whatever the setup logged, so that the next check sees only the conversion.
    log->Clear();
    auto car = KordanStatics::AsFCar(bp);
    EXPECT_EQ(log->Lines().size(), 0u);  // silently
    ASSERT_EQ(car->Parts->size(), 2u);
    EXPECT_EQ(car->GetPart({3, 3})->UID, "P");
    EXPECT_EQ(car->GetPart({2, 3})->UID, "Saw");

    auto shortAgain = KordanStatics::AsFCarShort(car);
    EXPECT_EQ(shortAgain->UID, "Car");
    ASSERT_EQ(shortAgain->PartsCount(), 2);
    // Saw is at index 1 because the dropped entries leave no gaps.
    EXPECT_EQ(shortAgain->PartsShort->at(1)->Rotation, 180.f);
    // The two directions differ: a car without a list becomes a blueprint with an empty one, while
    // a blueprint without a list, below, becomes a car that has none.
    EXPECT_EQ(KordanStatics::AsFCarShort(FCar())->PartsShort->size(), 0u);

    auto noParts = std::make_shared<FCarShort>();
    noParts->UID = "Empty";
    EXPECT_FALSE(KordanStatics::AsFCar(noParts)->Parts.has_value());
    EXPECT_EQ(KordanStatics::AsFCar(CarShortPtr{}), nullptr);
    EXPECT_EQ(KordanStatics::AsFCarShort(CarPtr{}), nullptr);
}

TEST_F(KordanStaticsTest, RarityColours) {
    // Black is the answer while there are no configs. It has to be checked before they are made.
    EXPECT_EQ(KordanStatics::GetRarityColor(FSparePart::ERarity::RARE), Color::Black());
    auto* cfg = TestSupport::MakeConfigsWithCatalogue();
    cfg->RarityColors = {Color(0.1f, 0, 0), Color(0.2f, 0, 0), Color(0.3f, 0, 0)};
    EXPECT_EQ(KordanStatics::GetRarityColor(FSparePart::ERarity::UNCOMMON), Color(0.3f, 0, 0));
    // The rarity is used as an index into the list. UNCOMMON gives the third colour and RARE is
    // one past the end, which yields the clear colour.
    EXPECT_EQ(KordanStatics::GetRarityColor(FSparePart::ERarity::RARE), Color::Clear());
}
