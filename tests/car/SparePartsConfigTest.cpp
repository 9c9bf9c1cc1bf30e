/*
 * Tests the part catalogue: a list of parts, Data, and an index over it by kind and UID. The index
 * is built by InitDataTables, so that call has to follow each change to Data, including reading it
 * from JSON. A lookup before then, or one without a match, gives null.
 */
#include <gtest/gtest.h>

#include "car/SparePartsConfig.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;
using Engine::LogLevel;
using TestSupport::MakePart;

class SparePartsConfigTest : public TestSupport::EngineFixture {};

TEST_F(SparePartsConfigTest, IndexByKindAndUID) {
    SparePartsConfig c;
    EXPECT_EQ(c.Get(EType::WHEEL, "W"), nullptr);  // no index yet
    c.InitDataTables();
    EXPECT_EQ(c.Get(EType::WHEEL, "W"), nullptr);

    auto wheel = MakePart(EType::WHEEL, "Same", {0, 0}, {});
    auto armor = MakePart(EType::ARMOR, "Same", {0, 0}, {});
    auto dup = MakePart(EType::WHEEL, "Same", {0, 0}, {});
    // Kind and UID together form the key, so wheel and armor may share a UID while dup collides
    // with wheel.
    c.Data = SparePartList{wheel, nullptr, armor, dup};
    c.InitDataTables();
    EXPECT_EQ(log->Count(LogLevel::Error, "Duplicate part type and UID: WHEEL : Same  Skip..."), 1);
    EXPECT_EQ(c.Get(EType::WHEEL, "Same"), wheel);  // the first stays
    EXPECT_EQ(c.Get(EType::ARMOR, "Same"), armor);
    EXPECT_EQ(c.Get(EType::WEAPON, "Same"), nullptr);
    EXPECT_EQ(c.Get(EType::WHEEL, ""), nullptr);
    // Without a kind the UID is ambiguous, and the wheel, listed first, is returned.
    EXPECT_EQ(c.GetByUID("Same"), wheel);
    EXPECT_EQ(c.GetByUID("Nope"), nullptr);
    EXPECT_EQ(c.GetByUID(""), nullptr);

    auto items = c.GetAllPartsAsItems();
    // Four entries give three items: the null is skipped, but dup is still listed although the
    // index left it out.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->ToString(), "Item: ARMOR/Same [1/0]");
}

TEST_F(SparePartsConfigTest, ReadsItsJsonForm) {
    auto c = Engine::Json::parse(R"({"Data":[{"UID":"Jet","MyType":4,"Rarity":2,"Connectors":[2],
        "Stats":[{"Type":"Stat","UID":"Force","Amount":300}]}, null]})")
                 .get<SparePartsConfig>();
    c.InitDataTables();
    // The null entry is gone from the list itself by now.
    ASSERT_EQ(c.Data->size(), 1u);
    EXPECT_EQ(c.Get(EType::FORCE, "Jet")->GetForce(), 300);
}
