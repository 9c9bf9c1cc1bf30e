/*
 * Checks the collision matrix between the car, shot and arena layers, the choice of layer for a
 * car or its shots, and the passing of a layer down an object tree. Configure writes to the
 * physics settings, so it has to run before the pairs are read.
 */
#include "vehicle/VehicleLayers.h"

#include "engine/physics/Physics2D.h"
#include "support/EngineFixture.h"

namespace {
using Kordan::VehicleLayers;
using L = VehicleLayers;

class VehicleLayersTest : public TestSupport::EngineFixture {};

TEST_F(VehicleLayersTest, CarsTouchEachOtherAndTheArenaShotsOnlyTheOtherCarAndTheArena) {
    VehicleLayers::Configure();
    VehicleLayers::Configure();  // repeating changes nothing
    struct Case {
        int a, b;
        bool touch;
    };
    const Case cases[] = {
        {L::PlayerCar, L::PlayerCar, false},     {L::EnemyCar, L::EnemyCar, false},
        {L::PlayerCar, L::EnemyCar, true},       {L::PlayerCar, L::PlayerShots, false},
        {L::EnemyCar, L::EnemyShots, false},     {L::PlayerCar, L::EnemyShots, true},
        {L::EnemyCar, L::PlayerShots, true},     {L::PlayerShots, L::EnemyShots, false},
        {L::PlayerShots, L::PlayerShots, false}, {L::Arena, L::PlayerCar, true},
        {L::Arena, L::EnemyCar, true},           {L::Arena, L::PlayerShots, true},
        {L::Arena, L::EnemyShots, true},         {L::Arena, L::Arena, true},
    };
    // The engine reports whether a pair is ignored, hence the negation to compare it with touch.
    for (auto& c : cases)
        EXPECT_EQ(!Engine::Physics2D::GetIgnoreLayerCollision(c.a, c.b), c.touch) << c.a << " " << c.b;
    EXPECT_EQ(VehicleLayers::CarLayer(0), L::PlayerCar);
    EXPECT_EQ(VehicleLayers::CarLayer(1), L::EnemyCar);
    // Shots take their layer from the car that fires them, so they pass through that car and hit
    // the other one.
    EXPECT_EQ(VehicleLayers::ShotLayerFor(L::EnemyCar), L::EnemyShots);
    EXPECT_EQ(VehicleLayers::ShotLayerFor(L::PlayerCar), L::PlayerShots);
}

TEST_F(VehicleLayersTest, SetLayerReachesEveryObjectBelow) {
    auto* root = Engine::GameObject::Create("R");
    auto* child = Engine::GameObject::Create("C", root);
    // The third level tells a full descent from a pass over direct children only.
    auto* grandchild = Engine::GameObject::Create("G", child);
    VehicleLayers::SetLayerRecursively(root, 9);
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(child->layer, 9);
    EXPECT_EQ(grandchild->layer, 9);
    // A null root has to be accepted; the test passes here simply by returning from the call.
    VehicleLayers::SetLayerRecursively(nullptr, 3);
}

}  // namespace
