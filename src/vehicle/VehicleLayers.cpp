/*
 * Writes the collision matrix for cars and shots, moves whole object trees onto a layer and sets
 * the solver's iterations. Pairs that must touch are written out as well as those that must not,
 * so earlier settings for them do not matter.
 */
#include "vehicle/VehicleLayers.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace Kordan {

void VehicleLayers::Configure() {
    using Engine::Physics2D;
    for (int car : {PlayerCar, EnemyCar}) Physics2D::IgnoreLayerCollision(car, car, true);
    Physics2D::IgnoreLayerCollision(PlayerCar, EnemyCar, false);
    Physics2D::IgnoreLayerCollision(PlayerCar, PlayerShots, true);
    Physics2D::IgnoreLayerCollision(EnemyCar, EnemyShots, true);
    Physics2D::IgnoreLayerCollision(PlayerCar, EnemyShots, false);
    Physics2D::IgnoreLayerCollision(EnemyCar, PlayerShots, false);
    // Covers own and mixed pairs; the mixed pair is set twice to the same value, which does no
    // harm.
    for (int a : {PlayerShots, EnemyShots})
        for (int b : {PlayerShots, EnemyShots}) Physics2D::IgnoreLayerCollision(a, b, true);
}

void VehicleLayers::SetLayerRecursively(Engine::GameObject* Object, int Layer) {
    if (!Object) return;
    Object->layer = Layer;
    // Overwrites whatever layer a child had; a child attached later needs another call.
    for (auto* child : Object->Children()) SetLayerRecursively(child, Layer);
}

}  // namespace Kordan

namespace Kordan {

void VehiclePhysics::Configure() {
    VehicleLayers::Configure();
    // Goes to the shared physics system, so it is not limited to the bodies of one car.
    Engine::PhysicsSystem::Instance().SetIterations(VelocityIterations, PositionIterations);
}

}  // namespace Kordan
