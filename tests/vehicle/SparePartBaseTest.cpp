/*
 * Follows a spare part from its prefab to its death. A freshly created part has its references but
 * stands outside the simulation; Assemble() puts it in its slot, and playing the car sets it
 * going. The tests read sides and connectors from the part's record, then take its health to zero
 * and watch the order of the consequences: welds, event, effect, empty slot. Faulty parts are
 * expected to log an error or switch themselves off.
 */
#include "vehicle/SparePartBase.h"

#include "engine/render/SpriteRenderer.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;

class SparePartBaseTest : public TestSupport::VehicleFixture {};

TEST_F(SparePartBaseTest, ACreatedPartIsNotSimulatedAndKnowsItsBodiesHealthAndBar) {
    auto request =
        Engine::Assets::InstantiateAsync("Assets/_Kordan/Prefabs/Combat/SpareParts/SparePart_WEAPON_SawSmall.prefab");
    // The prefab loads asynchronously, so a frame has to pass before the result is read.
    Step();
    auto* part = request.Result()->Get()->GetComponent<SparePartBase>();
    ASSERT_NE(part, nullptr);
    // The root's body first, then the disc's.
    ASSERT_EQ(part->MyRigidBodies.size(), 2u);
    EXPECT_EQ(part->MyRigidBodies[0]->gameObject(), part->gameObject());
    EXPECT_EQ(part->MyRigidBodies[1]->gameObject()->Name(), "Blade");
    for (auto& rb : part->MyRigidBodies) EXPECT_FALSE(rb->Simulated());
    EXPECT_EQ(part->MyHealth.Get(), part->GetComponent<Health>());
    ASSERT_NE(part->UI.Get(), nullptr);
    EXPECT_FALSE(part->UI->gameObject()->ActiveSelf());  // found although inactive
    ASSERT_NE(part->Connections, nullptr);
    EXPECT_EQ(part->Connections->MyOwner.Get(), part);
}

TEST_F(SparePartBaseTest, ConstructPlacesTheRotatedAndFlippedPartAtItsSlot) {
    // After the slot, an entry may carry a rotation in degrees and a flip. The flip shows up as a
    // negative x scale, while a plain rotation leaves the scale at 1.
    Car* car = Assemble(Record({{EType::PILOT, "PilotRookie", {1, 1}},
                                {EType::ARMOR, "BoxWood", {2, 1}, 90},
                                {EType::ARMOR, "BoxWood", {0, 1}, 180, true}}),
                        0, {0, 0});
    auto* turned = car->GetPart(2, 1)->gameObject();
    // Slots are one unit apart in the car's own space, so slot (2, 1) lies at local position (2,
    // 1).
    EXPECT_EQ(turned->Local().position, (Engine::Vec2{2, 1}));
    EXPECT_FLOAT_EQ(turned->Local().rotation, 90);
    EXPECT_EQ(turned->Local().scale, (Engine::Vec2{1, 1}));
    auto* flipped = car->GetPart(0, 1)->gameObject();
    EXPECT_FLOAT_EQ(flipped->Local().rotation, 180);
    EXPECT_LT(flipped->Local().scale.x, 0);
}

TEST_F(SparePartBaseTest, SidesConnectorsAndTheirFaults) {
    // The pilot sits in the middle slot with one neighbour on each side, so one part can answer
    // for all four directions.
    Car* car = Assemble(Record({{EType::PILOT, "PilotRookie", {1, 1}},
                                {EType::ARMOR, "PlateHorizontal", {0, 1}},
                                {EType::ARMOR, "BoxWood", {2, 1}},
                                {EType::ARMOR, "BoxWood", {1, 2}},
                                {EType::ARMOR, "BoxWood", {1, 0}}}),
                        0);
    auto* pilot = car->GetPart(1, 1);
    EXPECT_EQ(pilot->GetSparePartSideLocation(car->GetPart(0, 1)), ESide::LEFT);
    EXPECT_EQ(pilot->GetSparePartSideLocation(car->GetPart(2, 1)), ESide::RIGHT);
    EXPECT_EQ(pilot->GetSparePartSideLocation(car->GetPart(1, 2)), ESide::TOP);
    EXPECT_EQ(pilot->GetSparePartSideLocation(car->GetPart(1, 0)), ESide::BOTTOM);
    EXPECT_EQ(pilot->GetSparePartSideLocation(nullptr), ESide::ALL);
    // Null gives ALL silently, whereas the part itself gives ALL with an error. The log is
    // therefore checked before the second call, which writes the same message the next check looks
    // for.
    EXPECT_FALSE(Logged(LogLevel::Error, "Something went wrong here!"));
    EXPECT_EQ(pilot->GetSparePartSideLocation(pilot), ESide::ALL);
    EXPECT_TRUE(Logged(LogLevel::Error, "Something went wrong here!"));

    auto* plate = car->GetPart(0, 1);
    EXPECT_TRUE(plate->HasSlotToConnect(ESide::RIGHT));
    EXPECT_FALSE(plate->HasSlotToConnect(ESide::TOP));
    // Connectors are looked up through the record. Without it the plate has no slot even on the
    // side that had one, and its own side can no longer be told either.
    plate->MyPart.reset();
    EXPECT_FALSE(plate->HasSlotToConnect(ESide::RIGHT));
    EXPECT_TRUE(Logged(LogLevel::Error, "Spare part is null!"));
    EXPECT_EQ(pilot->GetSparePartSideLocation(plate), ESide::ALL);
}

TEST_F(SparePartBaseTest, HealthAtZeroDestroysThePartAndOneDoesNot) {
    auto record = Record({{EType::PILOT, "PilotRookie", {1, 1}}, {EType::ARMOR, "BoxWood", {0, 1}}});
    Car* car = AssembleAndPlay(record, 0);
    auto* box = car->GetPart(0, 1);
    // The place is kept now, because the effect is compared with it after the part has died.
    Engine::Vec2 where = box->gameObject()->Position();
    // Brings the health to exactly 1 whatever the maximum is: from 40 the change would be 1 - 40 =
    // -39.
    box->MyHealth->DeltaHealth(1 - box->MyHealth->CurrentHealth);
    EXPECT_EQ(box->MyHealth->CurrentHealth, 1);
    EXPECT_FALSE(box->gameObject()->IsDestroyed());
    int raised = 0;
    // The handler runs inside the fatal DeltaHealth() call, so it sees the part as listeners do:
    // still readable, but already cut from its neighbours.
    box->EventOnPartDestroy.Add([&](SparePartBase* p) {
        ++raised;
        EXPECT_EQ(p, box);
        EXPECT_FALSE(p->Connections->Neighbors.has_value());  // its own welds went first
    });
    box->MyHealth->DeltaHealth(-1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(box->gameObject()->IsDestroyed());
    // The death effect from the pool, where the part died.
    bool effect = false;
    for (auto* g : Engine::Runtime::Get().FindAll<Plumora::PoolObject>())
        if (g->PoolTag == "VFX_PartDestroyed" && g->gameObject()->ActiveInHierarchy()) {
            effect = true;
            EXPECT_NEAR(g->gameObject()->Position().x, where.x, 1e-3);
        }
    EXPECT_TRUE(effect);
    // The object counts as destroyed at once; the car's slot is looked at a frame later.
    Step();
    EXPECT_EQ(car->GetPart(0, 1), nullptr);
}

TEST_F(SparePartBaseTest, APartNeverCollidesWithItselfOnceSimulated) {
    Car* car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 1}}, {EType::WEAPON, "SawBig", {1, 1}}}), 0);
    auto* saw = car->GetPart(1, 1);
    auto* rootCol = saw->gameObject()->GetComponent<Engine::Collider2D>();
    auto* discCol = saw->MyRigidBodies[1]->gameObject()->GetComponent<Engine::Collider2D>();
    // The root and the disc are separate bodies of one part, so their colliders need an explicit
    // ignore pair to keep from pushing each other apart.
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreCollision(rootCol, discCol));
}

TEST_F(SparePartBaseTest, BeginPlayWithoutHealthBarOrHealthIsRefused) {
    // Only assembled, not played, so that BeginPlay() can be called by hand after the bar is taken
    // away.
    Car* car = Assemble(Record({{EType::PILOT, "PilotRookie", {0, 0}}}), 0);
    auto* pilot = car->GetPart(0, 0);
    pilot->UI.Reset();
    pilot->BeginPlay();
    EXPECT_TRUE(Logged(LogLevel::Error, "Spare part has no health bar!"));
    EXPECT_FALSE(pilot->gameObject()->ActiveSelf());
}

TEST_F(SparePartBaseTest, RecolouringSkipsRenderersThatAreGone) {
    Car* car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 0}}}), 0);
    auto* pilot = car->GetPart(0, 0);
    // The empty entry stands behind a live one; SetColor() has to pass over it and still tint the
    // first.
    pilot->RecoloringMe.push_back(nullptr);
    pilot->SetColor({1, 0, 0, 1});
    EXPECT_EQ(pilot->RecoloringMe[0]->GetMaterial().GetColor(Engine::Material::RecolorProperty),
              (Engine::Color{1, 0, 0, 1}));
    pilot->RecoloringMe.clear();
    pilot->SetColor({0, 1, 0, 1});  // nothing to tint, nothing happens
}

}  // namespace
