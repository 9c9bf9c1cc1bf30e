/*
 * Checks the compact form of a car: how its identity is derived, how it goes to and from JSON, and
 * how it expands into a full FCar. Blueprints are built in memory with MakeBlueprint and
 * MakeShort. Of the three tests only the expansion needs the catalogue, so it sets that up before
 * calling AsFCar.
 */
#include <gtest/gtest.h>

#include "car/FCarShort.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;
using TestSupport::MakeBlueprint;
using TestSupport::MakeShort;

class FCarShortTest : public TestSupport::EngineFixture {};

TEST_F(FCarShortTest, DesignIdentityIsThePartUIDsInOrder) {
    auto a = MakeBlueprint("A", {MakeShort(EType::PILOT, "P", {0, 0}), MakeShort(EType::WHEEL, "W", {1, 0})});
    // Other slots, another rotation and another car UID, yet the same identity: it depends on
    // which parts there are and in what order.
    auto sameParts =
        MakeBlueprint("B", {MakeShort(EType::PILOT, "P", {4, 4}, 90), MakeShort(EType::WHEEL, "W", {5, 2})});
    auto otherOrder = MakeBlueprint("C", {MakeShort(EType::WHEEL, "W", {1, 0}), MakeShort(EType::PILOT, "P", {0, 0})});
    EXPECT_EQ(a->GetKindaUniqueCarID(), sameParts->GetKindaUniqueCarID());
    EXPECT_NE(a->GetKindaUniqueCarID(), otherOrder->GetKindaUniqueCarID());
    FCarShort none, empty;
    empty.PartsShort.emplace();
    EXPECT_EQ(none.GetKindaUniqueCarID(), empty.GetKindaUniqueCarID());  // both "default"
    EXPECT_NE(none.GetKindaUniqueCarID(), a->GetKindaUniqueCarID());
}

TEST_F(FCarShortTest, JsonWritesAndIgnoresThePartsCount) {
    auto a = MakeBlueprint("A", {MakeShort(EType::PILOT, "P", {3, 4})});
    std::string text = Engine::JsonText(Engine::Json(*a));
    EXPECT_EQ(
        text,
        R"({"UID":"A","PartsShort":[{"MyType":0,"UID":"P","Slot":{"x":3,"y":4,"magnitude":5.0},"Rotation":0.0}],"PartsCount":1})");
    // The stored 7 is ignored on reading: the count comes from the list itself, which is empty
    // here.
    auto back = Engine::Json::parse(R"({"UID":"A","PartsShort":[],"PartsCount":7})").get<FCarShort>();
    EXPECT_EQ(back.PartsCount(), 0);
    EXPECT_EQ(Engine::JsonText(Engine::Json(FCarShort())), R"({"UID":"","PartsShort":null,"PartsCount":0})");
}

TEST_F(FCarShortTest, AsFCarExpandsWithTheCatalogue) {
    TestSupport::MakeConfigsWithCatalogue();
    auto bp = MakeBlueprint("Car", {MakeShort(EType::PILOT, "P", {2, 2}), MakeShort(EType::WHEEL, "W", {2, 1}, 180)});
    FCar car = bp->AsFCar();
    EXPECT_EQ(car.UID, "Car");
    ASSERT_EQ(car.Parts->size(), 2u);
    // The rotation comes from the blueprint, while the health of 30 is not stored there and has to
    // come from the catalogue entry.
    EXPECT_EQ(car.GetPart({2, 1})->Rotation, 180.f);
    EXPECT_EQ(car.GetPart({2, 1})->GetHealth(), 30);
}
