/*
 * Checks parts that push their car with a constant force. The base force is worked out when the
 * car begins to play, from a template direction, the part's stat and the car's mirroring, and is
 * handed to the force component. DirectionMF() then scales what that component applies. The second
 * test lets the push move a car and pauses it.
 */
#include "vehicle/SparePartForce.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class SparePartForceTest : public TestSupport::VehicleFixture {
protected:
    CarPtr Pushed() {
        // One part pushes along x and the other along y, so the test can tell a mirrored x from a
        // y that has to stay.
        return Record({{EType::PILOT, "PilotRookie", {1, 0}},
                       {EType::FORCE, "ThrusterSmall", {0, 0}},
                       {EType::FORCE, "LifterFan", {1, 1}, 180}});
    }
};

TEST_F(SparePartForceTest, BaseForceIsTheTemplateDirectionTimesTheStatTurnedOnAMirroredCar) {
    Car* player = AssembleAndPlay(Pushed(), 0, {-5, 1});
    Car* enemy = AssembleAndPlay(Pushed(), 1, {5, 1}, true);
    auto* pt = PartOf<SparePartForce>(player, 0, 0);
    auto* et = PartOf<SparePartForce>(enemy, 0, 0);
    ASSERT_NE(pt, nullptr);
    ASSERT_NE(et, nullptr);
    EXPECT_EQ(pt->BaseForce, (Engine::Vec2{150, 0}));
    EXPECT_EQ(et->BaseForce, (Engine::Vec2{-150, 0}));
    EXPECT_EQ(pt->CForce2D->RelativeForce(), pt->BaseForce);
    // Y keeps its sign.
    auto* pf = PartOf<SparePartForce>(player, 1, 1);
    auto* ef = PartOf<SparePartForce>(enemy, 1, 1);
    EXPECT_EQ(pf->BaseForce, (Engine::Vec2{0, 200}));
    EXPECT_EQ(ef->BaseForce, (Engine::Vec2{0, 200}));
    // A factor of -1 turns the applied force around: (150, 0) becomes (-150, 0).
    pt->DirectionMF(-1);
    EXPECT_EQ(pt->CForce2D->RelativeForce(), (Engine::Vec2{-150, 0}));
}

TEST_F(SparePartForceTest, TheThrusterPushesTheCarForwardsWhileSimulated) {
    Car* car = AssembleAndPlay(Pushed(), 0, {0, 0.6f});
    float x0 = car->GetCenter().x;
    Play(1);
    EXPECT_GT(car->GetCenter().x, x0 + 0.2f);
    car->ToggleSimulation(false);
    float x1 = car->GetCenter().x;
    Play(0.5f);
    // Exact equality is right here, because a paused car's bodies are not simulated and cannot
    // drift.
    EXPECT_EQ(car->GetCenter().x, x1);
}

}  // namespace
