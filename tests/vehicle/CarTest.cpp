/*
 * Builds cars from part records and follows them through loading, welding, driving, losing parts,
 * exploding and being destroyed. Assemble leaves the parts inactive on the grid, while
 * AssembleAndPlay goes on until the bodies are simulated and the wheels turn, so tests of motion
 * and loss start from the latter. The same parts are reached in two ways, by slot through GetPart
 * and in loading order through ActiveParts, and the tests check that the two agree. The pilot is
 * the special part: its loss is what raises EventOnCarDestroyed.
 */
#include "vehicle/Car.h"

#include <cmath>
#include <map>

#include "engine/render/SpriteRenderer.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;
using TestSupport::PartAt;

class CarTest : public TestSupport::VehicleFixture {
protected:
    // Pilot in the middle, boxes beside it, two wheels below the boxes.
    CarPtr SmallCar() {
        return Record({{EType::PILOT, "PilotRookie", {1, 1}},
                       {EType::ARMOR, "BoxWood", {0, 1}},
                       {EType::ARMOR, "BoxWood", {2, 1}},
                       {EType::WHEEL, "WheelBasic", {0, 0}},
                       {EType::WHEEL, "WheelBasic", {2, 0}}});
    }
};

TEST_F(CarTest, AssemblyLoadsPartsInRecordOrderOntoTheGridInactiveAndCountsThem) {
    auto record = SmallCar();
    Car* car = Assemble(record, 1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->ID, 1);
    // The size comes from the furthest slots plus one: x up to 2 gives 3 columns, y up to 1 gives
    // 2 rows.
    EXPECT_EQ(car->GridWidth(), 3);
    EXPECT_EQ(car->GridHeight(), 2);
    // The list is optional and may not exist before loading has begun, so this is checked before
    // it is read.
    ASSERT_TRUE(car->ActiveParts.has_value());
    ASSERT_EQ(car->ActiveParts->size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        auto* p = (*car->ActiveParts)[i].Get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->MyPart, (*record->Parts)[i]);  // the record's own part, in order
        EXPECT_EQ(car->GetPart(p->MyPart->Slot.x, p->MyPart->Slot.y), p);
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(p->gameObject()->Parent(), car->gameObject());
        EXPECT_EQ(p->gameObject()->Local().position,
                  (Engine::Vec2{float(p->MyPart->Slot.x), float(p->MyPart->Slot.y)}));
        // The car was assembled with ID 1, which puts its parts on the enemy's layer.
        EXPECT_EQ(p->gameObject()->layer, VehicleLayers::EnemyCar);
        EXPECT_EQ(p->MyCar.Get(), car);
    }
    // x holds the parts still there and y the number the car started with; later losses lower x
    // only.
    EXPECT_EQ(car->CurrentMaxPartsAmount, (Engine::Vec2{5, 5}));
    EXPECT_EQ(car->PILOT_TRANSFORM.Get(), car->GetPart(1, 1)->gameObject());
    // Slots left of, right of and above the grid give null, just like the last one, which lies
    // inside the grid but is empty.
    EXPECT_EQ(car->GetPart(-1, 0), nullptr);
    EXPECT_EQ(car->GetPart(3, 0), nullptr);
    EXPECT_EQ(car->GetPart(0, 2), nullptr);
    EXPECT_EQ(car->GetPart(1, 0), nullptr);
}

TEST_F(CarTest, PartsLoadOneAfterAnotherAFrameOrMoreEach) {
    auto record = SmallCar();
    auto request = Engine::Assets::InstantiateAsync(Car::PrefabAddress);
    Step();
    Car* car = request.Result()->Get()->GetComponent<Car>();
    // Construct is started by hand so that the number of loaded parts can be read between frames
    // while it runs.
    auto handle = car->StartRoutine(car->Construct(record, 0));
    std::vector<std::size_t> counts;
    while (handle.Running()) {
        // Counts as 0 as long as the list has not been created.
        counts.push_back(car->ActiveParts ? car->ActiveParts->size() : 0);
        Step();
    }
    // Never two parts in one frame, all of them in the end.
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i], counts[i - 1] + 1);
    // One reading is taken per frame, so five parts loaded on separate frames need at least five
    // readings.
    EXPECT_GE(counts.size(), 5u);
    EXPECT_EQ(car->ActiveParts->size(), 5u);
}

TEST_F(CarTest, LoadingOnePartPlacesItInactiveOnTheGridAndInTheList) {
    auto request = Engine::Assets::InstantiateAsync(Car::PrefabAddress);
    Step();
    Car* car = request.Result()->Get()->GetComponent<Car>();
    auto pilot = Part({EType::PILOT, "PilotRookie", {1, 0}});
    // The grid must be sized before the part is loaded, as the part is then put into its cell.
    car->InitPartsGridDimentions({pilot});
    auto handle = car->StartRoutine(car->LoadSparePartPrefab(pilot));
    EXPECT_TRUE(handle.Running());  // arrives on a later frame
    ASSERT_TRUE(StepUntil([&] { return !handle.Running(); }, 5));
    SparePartBase* p = car->GetPart(1, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->MyPart, pilot);
    EXPECT_FALSE(p->gameObject()->ActiveSelf());
    EXPECT_EQ(car->ActiveParts->size(), 1u);
    EXPECT_EQ(car->PILOT_TRANSFORM.Get(), p->gameObject());
    // A single part at x = 1 still makes two columns, since the grid always begins at 0.
    EXPECT_EQ(car->GridWidth(), 2);
    car->InitPartsGridDimentions({});  // an empty list sizes nothing
    EXPECT_EQ(car->GridWidth(), 2);
}

TEST_F(CarTest, APartWithoutTemplateIsSkippedWithoutAMessage) {
    auto record = SmallCar();
    auto ghost = Part({EType::ARMOR, "BoxWood", {1, 0}});
    // Part needs a known name to build from, so the name is changed afterwards to one that has no
    // template.
    ghost->UID = "BoxGhost";
    record->AddPart(ghost);
    log->Clear();
    Car* car = Assemble(record, 0);
    EXPECT_EQ(car->ActiveParts->size(), 5u);
    EXPECT_EQ(car->GetPart(1, 0), nullptr);
    // The maximum counts the parts that were loaded, not the six in the record.
    EXPECT_EQ(car->CurrentMaxPartsAmount, (Engine::Vec2{5, 5}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(CarTest, NeighboursWithFacingConnectorsAreWeldedTwiceOthersNotAtAll) {
    // Row 1: plate (LEFT, RIGHT) - pilot (ALL) - upright plate (TOP, BOTTOM) - box (ALL).
    // Row 0: box under the pilot; row 2: box over the upright plate.
    Car* car = Assemble(Record({{EType::ARMOR, "PlateHorizontal", {0, 1}},
                                {EType::PILOT, "PilotRookie", {1, 1}},
                                {EType::ARMOR, "PlateVertical", {2, 1}},
                                {EType::ARMOR, "BoxWood", {3, 1}},
                                {EType::ARMOR, "BoxWood", {1, 0}},
                                {EType::ARMOR, "BoxWood", {2, 2}}}),
                        0);
    auto* plateH = car->GetPart(0, 1);
    auto* pilot = car->GetPart(1, 1);
    auto* plateV = car->GetPart(2, 1);
    auto* right = car->GetPart(3, 1);
    auto* below = car->GetPart(1, 0);
    auto* above = car->GetPart(2, 2);
    EXPECT_EQ(WeldsBetween(plateH, pilot), 2);
    EXPECT_EQ(WeldsBetween(pilot, below), 2);
    EXPECT_EQ(WeldsBetween(plateV, above), 2);
    // A link needs a connector on both facing sides: the pilot's is there, but the plate has none
    // to answer it.
    EXPECT_EQ(WeldsBetween(pilot, plateV), 0);  // the upright plate offers no LEFT
    EXPECT_EQ(WeldsBetween(plateV, right), 0);  // nor RIGHT
    EXPECT_EQ(WeldsBetween(below, plateV), 0);  // not neighbours
    // Towards the edge or an empty cell there is no neighbour.
    auto n = car->GetPartNeighbors(plateH);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, (std::vector<SparePartBase*>{pilot}));
    // Only linked parts count as neighbours: the upright plate touches the pilot's right side and
    // is still not listed.
    EXPECT_EQ(*car->GetPartNeighbors(pilot), (std::vector<SparePartBase*>{plateH, below}));
    // No part at all gives an empty optional, which differs from the empty list of a part without
    // links.
    EXPECT_FALSE(car->GetPartNeighbors(nullptr).has_value());
}

TEST_F(CarTest, GridAndActiveListFaultsAreLoggedAndIgnored) {
    auto record = SmallCar();
    // A record that claims one cell twice (the record's own grid would refuse the second).
    auto twin = Part({EType::ARMOR, "BoxWood", {0, 1}});
    // Pushed straight into the list, because AddPart would go through the record's grid.
    record->Parts->push_back(twin);
    Car* car = Assemble(record, 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "Something went wrong here!"));
    // Index 1 of SmallCar is the box at (0, 1), which was loaded before its twin.
    EXPECT_EQ(car->GetPart(0, 1)->MyPart, (*record->Parts)[1]);  // the first keeps the cell
    // The twin gets no cell but is still loaded and listed, so the list can hold a part that
    // GetPart does not find.
    EXPECT_EQ(car->ActiveParts->size(), 6u);

    auto* box = car->GetPart(2, 1);
    log->Clear();
    car->ToggleActivePart(box, true);
    EXPECT_TRUE(Logged(LogLevel::Error, "Already contains part in active!"));
    car->ToggleActivePart(box, false);
    car->ToggleActivePart(box, false);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to remove part!"));
    // The second removal changed nothing: six parts less the one box.
    EXPECT_EQ(car->ActiveParts->size(), 5u);
    car->ToggleActivePart(nullptr, true);
    // A null part is ignored silently; the two errors are the double add and the double removal.
    EXPECT_EQ(log->Count(LogLevel::Error), 2);
}

TEST_F(CarTest, BeginPlayStartsThePartsAndTurnsTheWheelsTowardsTheOpponent) {
    Car* player = AssembleAndPlay(SmallCar(), 0, {-6, 0.6f});
    Car* enemy = AssembleAndPlay(SmallCar(), 1, {6, 0.6f}, true);
    for (Car* car : {player, enemy}) {
        for (auto* p : car->LiveParts()) {
            EXPECT_TRUE(p->gameObject()->ActiveSelf());
            for (auto& rb : p->MyRigidBodies) EXPECT_TRUE(rb->Simulated());
            ASSERT_NE(p->MyHealth.Get(), nullptr);
            EXPECT_EQ(p->MyHealth->CurrentHealth, p->MyPart->GetHealth());
        }
    }
    // The sign is the driving direction: the player at the left goes right, the enemy goes left.
    for (auto [car, sign] : {std::pair{player, 1.f}, std::pair{enemy, -1.f}}) {
        auto* wheel = PartOf<SparePartWheel>(car, 0, 0);
        ASSERT_NE(wheel, nullptr);
        EXPECT_FLOAT_EQ(wheel->MotorSpeed(), sign * 550);
        // The joint's motor counts counter-clockwise: forwards is clockwise.
        EXPECT_FLOAT_EQ(wheel->WJoint->Motor().motorSpeed, -sign * 550);
    }
    // They drive towards each other.
    float p0 = player->GetCenter().x, e0 = enemy->GetCenter().x;
    Play(1);
    // Wheels that spin the right way but fail to move the car would pass the checks above and be
    // caught here.
    EXPECT_GT(player->GetCenter().x, p0 + 0.5f);
    EXPECT_LT(enemy->GetCenter().x, e0 - 0.5f);
}

TEST_F(CarTest, ACarWithoutShadowSaysSoAndPlaysOn) {
    Car* car = Assemble(SmallCar(), 0);
    // Taken away before BeginPlay, where it is looked for. The error must not keep the parts from
    // being switched on.
    car->MyShadow.Reset();
    car->BeginPlay();
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to find Shadow for Car!"));
    EXPECT_TRUE(car->GetPart(1, 1)->gameObject()->ActiveSelf());
}

TEST_F(CarTest, DrivingMultipliersReachWheelsAndForcePartsButTheDirectionOnlyWheels) {
    auto record = SmallCar();
    // A thruster links on its RIGHT; turned a quarter it links on its TOP... so it hangs
    // under nothing: turned three quarters it links downwards onto the pilot.
    record->AddPart(Part({EType::FORCE, "ThrusterSmall", {1, 2}, 270}));
    Car* car = AssembleAndPlay(record, 0);
    auto* wheel = PartOf<SparePartWheel>(car, 2, 0);
    auto* force = PartOf<SparePartForce>(car, 1, 2);
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(force, nullptr);
    // Kept for comparison: the force applied is this vector times the multiplier, so the base
    // itself must not change.
    Engine::Vec2 base = force->BaseForce;
    EXPECT_NE(base, Engine::Vec2{});

    // Zero must stop wheels and thrusters alike, without changing what they go back to afterwards.
    car->DirectionMF(0);
    for (auto* p : car->LiveParts()) {
        if (auto* w = dynamic_cast<SparePartWheel*>(p)) {
            EXPECT_FLOAT_EQ(w->WJoint->Motor().motorSpeed, 0);
        }
        if (auto* f = dynamic_cast<SparePartForce*>(p)) {
            EXPECT_EQ(f->CForce2D->RelativeForce(), Engine::Vec2{});
        }
    }
    car->DirectionMF(-1);
    EXPECT_FLOAT_EQ(wheel->MotorSpeed(), -550);
    EXPECT_EQ(force->CForce2D->RelativeForce(), base * -1.f);
    // Unlike DirectionMF, this turns the wheels only; the thruster keeps the factor of -1 it was
    // given before.
    car->SetMoveDirection(ESide::RIGHT);
    EXPECT_FLOAT_EQ(wheel->MotorSpeed(), 550);
    EXPECT_EQ(force->CForce2D->RelativeForce(), base * -1.f);  // untouched
    car->SetMoveDirection(ESide::LEFT);
    EXPECT_FLOAT_EQ(wheel->MotorSpeed(), -550);
    // Doubles the base speed and leaves the direction alone: 550 x 2 = 1100, and with the
    // direction at -1 the motor gets -1100.
    car->MotorBaseSpeedMF(2);
    EXPECT_FLOAT_EQ(wheel->BaseSpeed, 1100);
    EXPECT_FLOAT_EQ(wheel->MotorSpeed(), -1100);
}

TEST_F(CarTest, EnginesSpeedUpEveryWheelWhateverThePartOrder) {
    // A wheel before the engine, a wheel after it.
    auto record = Record({{EType::PILOT, "PilotRookie", {1, 1}},
                          {EType::WHEEL, "WheelBasic", {0, 0}},
                          {EType::ARMOR, "BoxWood", {0, 1}},
                          {EType::ARMOR, "EngineBasic", {2, 1}},
                          {EType::WHEEL, "WheelBasic", {2, 0}}});
    Car* car = AssembleAndPlay(record, 0);
    EXPECT_FLOAT_EQ(car->EngineSpeedMF, 1.25f);
    // 550 x 1.25 = 687.5 for both wheels. Were the factor applied while the parts load, this
    // wheel, which comes before the engine in the record, would miss it.
    EXPECT_FLOAT_EQ(PartOf<SparePartWheel>(car, 0, 0)->BaseSpeed, 550 * 1.25f);
    EXPECT_FLOAT_EQ(PartOf<SparePartWheel>(car, 2, 0)->BaseSpeed, 550 * 1.25f);
}

TEST_F(CarTest, CentreAndPlacementAdjustment) {
    Car* car = Assemble(SmallCar(), 0, {10, 3});
    Engine::Vec2 c = car->GetCenter();
    // Slots (1,1) (0,1) (2,1) (0,0) (2,0): mean (1, 0.6) in the car's space.
    EXPECT_NEAR(c.x, 11, 1e-4);
    // The y slots add up to 3 over five parts, which is 0.6; the car stands at (10, 3), so the
    // centre is at (11, 3.6).
    EXPECT_NEAR(c.y, 3.6, 1e-4);
    Engine::Vec2 adj = car->InitialPositionAdjustment();
    // Asking for the adjustment also stores the centre it was worked out from.
    EXPECT_EQ(car->CENTER, c);
    // The adjustment points from the centre back to the car's origin: 10 - 11 = -1 and 3 - 3.6 =
    // -0.6.
    EXPECT_NEAR(adj.x, -1, 1e-4);
    EXPECT_NEAR(adj.y, -0.6, 1e-4);
    // Placed at a marker plus the adjustment, the parts' centre lands on the marker.
    car->gameObject()->SetPosition(Engine::Vec2{-4, 2} + adj);
    EXPECT_NEAR(car->GetCenter().x, -4, 1e-4);
    EXPECT_NEAR(car->GetCenter().y, 2, 1e-4);
}

TEST_F(CarTest, LosingPartsCountsDownAndOnlyThePilotEndsTheCar) {
    Car* car = AssembleAndPlay(SmallCar(), 0);
    int destroyed = 0;
    Car* reported = nullptr;
    // The handler looks at the list itself, because the moment of the call matters: one box is
    // gone and the pilot must still be counted.
    car->EventOnCarDestroyed.Add([&](Car* c) {
        ++destroyed;
        reported = c;
        // Raised before the pilot leaves the list.
        EXPECT_EQ(c->ActiveParts->size(), 4u);
    });
    car->GetPart(0, 1)->DestroySparePart();
    EXPECT_EQ(car->CurrentMaxPartsAmount, (Engine::Vec2{4, 5}));
    EXPECT_EQ(destroyed, 0);
    auto* pilot = car->GetPart(1, 1);
    pilot->DestroySparePart();
    pilot->DestroySparePart();  // dying twice counts once
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(reported, car);
    // Five parts less the box and the pilot; the second blow to the pilot must not take off
    // another.
    EXPECT_EQ(car->CurrentMaxPartsAmount, (Engine::Vec2{3, 5}));
    EXPECT_EQ(car->ActiveParts->size(), 3u);
    // The pilot's object is really gone only after a frame, and then the reference to it is empty.
    Step();
    EXPECT_EQ(car->PILOT_TRANSFORM.Get(), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(CarTest, DestroyCarDestroysEveryPartAndTheEndIsRaisedOnce) {
    Car* car = AssembleAndPlay(SmallCar(), 0);
    int destroyed = 0;
    car->EventOnCarDestroyed.Add([&](Car*) { ++destroyed; });
    car->DestroyCar();
    // The pilot is among the parts destroyed and raises the end; the rest of the parts must not
    // raise it again.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(car->ActiveParts->empty());
    EXPECT_EQ(car->CurrentMaxPartsAmount.x, 0);
    Step();
    EXPECT_EQ(car->gameObject()->Children().size(), 1u);  // only the shadow is left
    int raised = 0;
    // A fresh counter is used, since the first handler is still attached and counts this call too.
    car->EventOnCarDestroyed.Add([&](Car*) { ++raised; });
    // Called directly it raises the end even though no part is left to destroy.
    car->DestroyCarRoutine();
    EXPECT_EQ(raised, 1);
}

TEST_F(CarTest, PausingSwitchesEveryBodyOffAndOn) {
    Car* car = AssembleAndPlay(SmallCar(), 0);
    Play(0.5f);
    car->ToggleSimulation(false);
    Engine::Vec2 at = car->GetCenter();
    for (auto* p : car->LiveParts())
        for (auto& rb : p->MyRigidBodies) EXPECT_FALSE(rb->Simulated());
    Play(1);
    // Compared exactly: a body that is not simulated does not move at all, so there is no drift to
    // allow for.
    EXPECT_EQ(car->GetCenter(), at);
    car->ToggleSimulation(true);
    Play(0.5f);
    EXPECT_GT(car->GetCenter().x, at.x + 0.1f);
    // Ending play switches the bodies off in the same way as a pause, with the parts left in
    // place.
    car->EndPlay();
    EXPECT_FALSE(car->GetPart(1, 1)->MyRigidBodies[0]->Simulated());
}

TEST_F(CarTest, ColourAndHealthBarsReachEveryLivePart) {
    Car* car = AssembleAndPlay(SmallCar(), 0);
    Engine::Color tint{0.2f, 0.4f, 1, 1};
    car->SetColor(tint);
    for (auto* p : car->LiveParts()) {
        // Without this, a part with nothing to recolour would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(p->RecoloringMe.empty()) << p->MyPart->UID;
        for (auto& sr : p->RecoloringMe) EXPECT_EQ(sr->GetMaterial().GetColor(Engine::Material::RecolorProperty), tint);
    }
    car->ToggleUI(true);
    for (auto* p : car->LiveParts()) EXPECT_TRUE(p->UI->gameObject()->ActiveSelf());
    car->ToggleUI(false);
    for (auto* p : car->LiveParts()) EXPECT_FALSE(p->UI->gameObject()->ActiveSelf());
}

TEST_F(CarTest, AfterExplodeNoWeldIsLeftAndEveryBodyFliesUp) {
    Car* car = AssembleAndPlay(SmallCar(), 0);
    Play(0.3f);
    int weldsBefore = 0;
    for (auto* p : car->LiveParts())
        weldsBefore += static_cast<int>(p->gameObject()->GetComponents<Engine::FixedJoint2D>().size());
    // The pairs are the pilot with each box and each box with the wheel below it.
    EXPECT_EQ(weldsBefore, 8);  // four linked pairs, two welds each
    int jointsBefore = PhysicsJoints();
    // The velocities are read before the next step, so gravity and collisions have not changed
    // them yet.
    car->Explode(25);
    for (auto* a : car->LiveParts()) {
        EXPECT_TRUE(a->gameObject()->GetComponents<Engine::FixedJoint2D>().empty());
        for (auto* b : car->LiveParts()) EXPECT_EQ(WeldsBetween(a, b), 0);
        for (auto& rb : a->MyRigidBodies) {
            Engine::Vec2 v = rb->Velocity();
            EXPECT_GT(v.y, 15) << a->MyPart->UID;
            // Sideways speed is bound to the upward speed: at v.y = 20 the limit is 20 x 0.6 + 3,
            // about 15.
            EXPECT_LE(std::fabs(v.x), v.y * std::tan(31 * Engine::Deg2Rad) + 3);
        }
    }
    Step();
    // Taking off exactly eight shows that only welds went. The step before is needed because the
    // joints leave the physics world later than the components leave the parts.
    EXPECT_EQ(PhysicsJoints(), jointsBefore - 8);  // the wheels keep their axles
    // Both parts of a pair lose the link, and undoing it from the second side must not be reported
    // as a fault.
    EXPECT_FALSE(Logged(LogLevel::Error, "Unable to remove Neighbor!"));
}

TEST_F(CarTest, AFortyEightPartCarAssemblesWeldsAndHoldsTogetherWhileItDrives) {
    // The full 8 x 6 grid: a pilot, wheels along the bottom row, boxes (turned every which
    // way), an engine, blades.
    std::vector<PartAt> parts{{EType::PILOT, "PilotRookie", {3, 3}}};
    for (int x = 0; x < 8; ++x) parts.push_back({EType::WHEEL, "WheelBasic", {x, 0}});
    // Fills the five upper rows: 40 cells less the pilot's make 39, and with eight wheels and the
    // pilot that is 48 parts. The angle goes round in quarters with the slot, so (2, 1) gives 3 x
    // 90 = 270.
    for (int y = 1; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x == 3 && y == 3) continue;
            if (x == 7 && (y == 2 || y == 4))
                parts.push_back({EType::WEAPON, "BladeShort", {x, y}});
            else if (x == 4 && y == 1)
                parts.push_back({EType::ARMOR, "EngineBasic", {x, y}});
            else
                parts.push_back({EType::ARMOR, y % 2 ? "BoxMetal" : "BoxWood", {x, y}, float(((x + y) % 4) * 90)});
        }
    auto record = Record(parts);
    ASSERT_EQ(record->Parts->size(), 48u);
    Car* car = AssembleAndPlay(record, 0, {-4, 0.6f});
    ASSERT_EQ(car->ActiveParts->size(), 48u);
    EXPECT_EQ(car->CurrentMaxPartsAmount, (Engine::Vec2{48, 48}));

    // Every welded pair keeps the offset it was built with.
    struct Pair {
        SparePartBase *a, *b;
        // Measured in a's own frame, so driving and tilting of the whole car do not change it,
        // only movement of the two parts against each other.
        Engine::Vec2 local;  // b's position in a's frame
    };
    std::vector<Pair> pairs;
    int welds = 0;
    for (auto* a : car->LiveParts()) {
        auto neighbours = car->GetPartNeighbors(a);
        for (auto* b : *neighbours) {
            welds += WeldsBetween(a, b);
            // Each pair is met from both sides; comparing the pointers records it once.
            if (a < b) pairs.push_back({a, b, a->gameObject()->InverseTransformPoint(b->gameObject()->Position())});
        }
    }
    // The sum has every pair's two welds twice, once from each side, so half of it must be two per
    // pair.
    EXPECT_EQ(welds / 2, static_cast<int>(pairs.size()) * 2);
    // A full 8 x 6 grid has 7 x 6 + 8 x 5 = 82 touching pairs, so few may be unlinked. It also
    // keeps the drift check from passing on a nearly empty list.
    EXPECT_GT(pairs.size(), 70u);
    float worst = 0;
    float startX = car->GetCenter().x;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Step();
        for (auto& p : pairs) {
            Engine::Vec2 now = p.a->gameObject()->InverseTransformPoint(p.b->gameObject()->Position());
            // The largest gap of the whole run is kept, so parts that separate briefly and snap
            // back are noticed too.
            worst = std::max(worst, (now - p.local).Length());
        }
    }
    EXPECT_LT(worst, 0.05f) << "welded parts drifted apart";
    // A car standing still would hold together easily, so it must have covered some ground for the
    // drift limit to mean anything.
    EXPECT_GT(car->GetCenter().x, startX + 2) << "the car did not drive";
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
