/*
 * Tests a single spare part: where its connectors point once it is turned, which rotation would
 * make it fit, how stats are looked up, and how it is copied and saved. Connectors are stored
 * unrotated and adjusted on each query, so changing Rotation is enough to turn a part. A missing
 * connector or stat list is a state of its own, distinct from an empty one, and it survives
 * copying and JSON. Lookups that find nothing fall back to a default and log an error.
 */
#include <gtest/gtest.h>

#include "car/FSparePart.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using ESide = FSparePart::ESide;
using EType = FSparePart::EType;
using Engine::LogLevel;

class FSparePartTest : public TestSupport::EngineFixture {
protected:
    // Sets only what the connector tests vary. The other fields keep their defaults, so a part
    // made here has no stats.
    static FSparePart Part(std::vector<ESide> connectors, float rotation = 0) {
        FSparePart p;
        p.UID = "P";
        p.Connectors = std::move(connectors);
        p.Rotation = rotation;
        return p;
    }
};

// The angle is rounded to whole quarter turns and wrapped to 0 to 3. So -90 is -1 turn, which
// wraps to 3 and takes TOP to RIGHT, and 450 is 5 turns, which equals 1 and gives LEFT.
TEST_F(FSparePartTest, ConnectorsTurnWithRotation) {
    struct Case {
        float rotation;
        ESide top;
    } cases[] = {
        {0, ESide::TOP},      {90, ESide::LEFT}, {180, ESide::BOTTOM}, {270, ESide::RIGHT},
        {-90, ESide::RIGHT},  {360, ESide::TOP}, {450, ESide::LEFT},   {-270, ESide::LEFT},
        {44, ESide::TOP},     {46, ESide::LEFT}, {45, ESide::TOP},  // 0.5 quarter turns round to even: none
        {135, ESide::BOTTOM},                                       // 1.5 round to 2
        {359, ESide::TOP},                                          // 3.99 quarter turns = 4 = a full turn
    };
    for (auto& c : cases) {
        auto p = Part({ESide::TOP}, c.rotation);
        EXPECT_EQ(p.AdjustSideAccordingToRotation(ESide::TOP), c.top) << c.rotation;
        // HasSlotToConnect expects the side as it points after turning, and GetOriginalSide leads
        // from there back to the stored one.
        EXPECT_EQ(p.HasSlotToConnect(c.top), true) << c.rotation;
        EXPECT_EQ(p.GetOriginalSide(c.top), ESide::TOP) << c.rotation;
    }
    auto p = Part({ESide::TOP}, 90);
    EXPECT_EQ(p.GetOriginalSide(ESide::LEFT), ESide::TOP);
    // ALL has no direction, so turning leaves it alone both ways.
    EXPECT_EQ(p.GetOriginalSide(ESide::ALL), ESide::ALL);
    EXPECT_EQ(p.AdjustSideAccordingToRotation(ESide::ALL), ESide::ALL);
    EXPECT_FALSE(p.HasSlotToConnect(ESide::TOP));

    auto two = Part({ESide::LEFT, ESide::TOP, ESide::LEFT}, 90);
    // Order and duplicates are kept: one quarter turn takes LEFT to BOTTOM both times and TOP to
    // LEFT.
    EXPECT_EQ(*two.AdjustedConnectionSides(), (std::vector<ESide>{ESide::BOTTOM, ESide::LEFT, ESide::BOTTOM}));
}

TEST_F(FSparePartTest, AllConnectsEverywhere) {
    auto p = Part({ESide::RIGHT, ESide::ALL}, 90);
    // A single ALL replaces the whole list, whatever stands before it. No turn is needed then, so
    // the rotation to connect is 0.
    EXPECT_EQ(*p.AdjustedConnectionSides(), std::vector<ESide>{ESide::ALL});
    for (ESide s : {ESide::LEFT, ESide::TOP, ESide::RIGHT, ESide::BOTTOM}) EXPECT_TRUE(p.HasSlotToConnect(s));
    EXPECT_EQ(p.GetRotationToConnectTo(ESide::TOP), 0.f);
}

TEST_F(FSparePartTest, NoConnectors) {
    FSparePart p;
    p.UID = "Lonely";
    // With no list there is no adjusted list either. An empty list, tested last, also connects
    // nowhere, and both give a rotation of 0, which therefore does not mean that the part fits.
    EXPECT_FALSE(p.AdjustedConnectionSides().has_value());
    EXPECT_FALSE(p.HasSlotToConnect(ESide::LEFT));
    EXPECT_TRUE(Logged(LogLevel::Error, "No connectors for spare part! Lonely"));
    EXPECT_EQ(p.GetRotationToConnectTo(ESide::LEFT), 0.f);
    EXPECT_EQ(Part({}).GetRotationToConnectTo(ESide::LEFT), 0.f);
    EXPECT_FALSE(Part({}).HasSlotToConnect(ESide::LEFT));
}

// The result is the turn from the first connector as stored to the required side. LEFT to TOP
// passes BOTTOM and RIGHT on the way, so it takes three quarter turns, 270.
TEST_F(FSparePartTest, RotationToConnect) {
    struct Case {
        ESide first, required;
        float rotation;
    } cases[] = {
        {ESide::LEFT, ESide::LEFT, 0},    {ESide::LEFT, ESide::TOP, 270},    {ESide::LEFT, ESide::RIGHT, 180},
        {ESide::LEFT, ESide::BOTTOM, 90}, {ESide::BOTTOM, ESide::LEFT, 270}, {ESide::TOP, ESide::RIGHT, 270},
    };
    for (auto& c : cases) {
        // The second connector is there to be ignored: LEFT to RIGHT still gives 180, although
        // RIGHT would already fit at 0.
        auto p = Part({c.first, ESide::RIGHT});
        float r = p.GetRotationToConnectTo(c.required);
        EXPECT_EQ(r, c.rotation) << static_cast<int>(c.first) << "->" << static_cast<int>(c.required);
        // The answer really turns the first connector to the required side.
        p.Rotation = r;
        EXPECT_EQ(p.AdjustSideAccordingToRotation(c.first), c.required);
    }
}

TEST_F(FSparePartTest, StatsAndMissingStats) {
    FSparePart w;
    w.MyType = EType::WHEEL;
    // A missing stat counts as 1 and not 0, and the error names the part's type.
    EXPECT_EQ(w.GetHealth(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to find Health for part: WHEEL"));

    // Both families share stat names, and the StatMF health stands first, so a lookup by name
    // alone would return 50. The null at the end must be skipped.
    w.Stats = ItemList{Item::Make("StatMF", "Health", 50),      Item::Make("Stat", "Health", 40),
                       Item::Make("Stat", "Health", 99),        Item::Make("Stat", "MotorSpeed", 700),
                       Item::Make("StatMF", "MotorSpeed", 125), nullptr};
    // Drops the earlier health error, so that the count at the end covers only Damage, Force and
    // the lower-case health.
    log->Clear();
    EXPECT_EQ(w.GetHealth(), 40);  // the first of the right family
    EXPECT_EQ(w.GetMotorSpeed(), 700);
    EXPECT_EQ(w.GetMotorSpeedMF(), 125.f);
    EXPECT_EQ(w.GetDamage(), 1);
    EXPECT_EQ(w.GetForce(), 1);
    EXPECT_EQ(w.GetStat("Stat", "health"), 1.f);  // case-sensitive
    EXPECT_EQ(log->Count(LogLevel::Error), 3);
}

TEST_F(FSparePartTest, CopiesAreDeep) {
    auto p = std::make_shared<FSparePart>(Part({ESide::LEFT}, 90));
    p->Stats = ItemList{Item::Make("Stat", "Health", 10)};
    p->bFlipHorizontally = true;
    auto c = FSparePart::Copy(p);
    EXPECT_NE(c->Stats->front(), p->Stats->front());
    // Both lists of the copy are changed, one through an item and one by growing it. The original
    // must notice neither, so the items have to be copied and not just the pointers to them.
    c->Stats->front()->Amount = 1;
    c->Connectors->push_back(ESide::TOP);
    EXPECT_EQ(p->Stats->front()->Amount, 10);
    EXPECT_EQ(p->Connectors->size(), 1u);
    EXPECT_TRUE(c->bFlipHorizontally);
    EXPECT_EQ(c->Rotation, 90.f);

    auto none = FSparePart::Copy(nullptr);
    // Copying null gives a default part, whose type is PILOT, so callers cannot recognise it by a
    // null pointer.
    EXPECT_EQ(none->UID, "");
    EXPECT_EQ(none->MyType, EType::PILOT);
    EXPECT_FALSE(none->Connectors.has_value());
    EXPECT_FALSE(FSparePart(*none).Stats.has_value());  // a missing list stays missing
}

TEST_F(FSparePartTest, NamesAndOpposites) {
    EXPECT_STREQ(ToString(EType::WHEEL), "WHEEL");
    EXPECT_STREQ(ToString(FSparePart::ERarity::LEGENDARY), "LEGENDARY");
    EXPECT_EQ(ParseEType("FORCE"), EType::FORCE);
    // Only the exact upper-case name is accepted. Anything else gives no value instead of a
    // default kind.
    EXPECT_EQ(ParseEType("force"), std::nullopt);
    EXPECT_EQ(ParseEType("LootBox"), std::nullopt);
    EXPECT_EQ(OppositeSide(ESide::LEFT), ESide::RIGHT);
    EXPECT_EQ(OppositeSide(ESide::BOTTOM), ESide::TOP);
    // ALL is its own opposite.
    EXPECT_EQ(OppositeSide(ESide::ALL), ESide::ALL);
}

TEST_F(FSparePartTest, JsonShapes) {
    FSparePart p;
    p.UID = "Saw";
    p.MyType = EType::WEAPON;
    p.Rarity = FSparePart::ERarity::RARE;
    p.Stats = ItemList{Item::Make("Stat", "Damage", 7)};
    p.Slot = {3, 4};
    p.Connectors = std::vector<ESide>{ESide::LEFT, ESide::BOTTOM};
    p.Rotation = 90;
    // Enums are written as numbers, so renumbering them would change the meaning of saved parts:
    // here WEAPON is 3, LEFT is 1 and BOTTOM is 4. The magnitude is derived from the slot, 5 for
    // (3, 4).
    EXPECT_EQ(Engine::JsonText(Engine::Json(p)),
              R"({"UID":"Saw","MyType":3,"Rarity":3,"Stats":[{"Type":"Stat","UID":"Damage","Amount":7,"MaxAmount":0}],)"
              R"("Slot":{"x":3,"y":4,"magnitude":5.0},"Connectors":[1,4],"Rotation":90.0,"bFlipHorizontally":false})");
    FSparePart bare;
    bare.Slot = {1, 1};
    // Missing lists are written as null, not as empty arrays. The magnitude is the square root of
    // 2 in float precision.
    EXPECT_EQ(Engine::JsonText(Engine::Json(bare)),
              R"({"UID":"","MyType":0,"Rarity":0,"Stats":null,"Slot":{"x":1,"y":1,"magnitude":1.4142135},)"
              R"("Connectors":null,"Rotation":0.0,"bFlipHorizontally":false})");

    // Compared as text, so a field lost on the way in or out shows up as a difference.
    auto back = Engine::Json::parse(Engine::JsonText(Engine::Json(p))).get<FSparePart>();
    EXPECT_EQ(Engine::JsonText(Engine::Json(back)), Engine::JsonText(Engine::Json(p)));
    // The length of a slot is ignored when read.
    auto slot = Engine::Json::parse(R"({"x":2,"y":5,"magnitude":99})").get<Vec2Int>();
    EXPECT_EQ(slot, Vec2Int(2, 5));

    // The short form leaves out rarity, stats and connectors, which have to come from the
    // catalogue again.
    FSparePartShort s{EType::WHEEL, "W", {0, 0}, 270};
    EXPECT_EQ(Engine::JsonText(Engine::Json(s)),
              R"({"MyType":1,"UID":"W","Slot":{"x":0,"y":0,"magnitude":0.0},"Rotation":270.0})");
}
