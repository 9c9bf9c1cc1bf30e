// VehicleLayers: which collision layers the two cars, their shots and the arena use, and
// which of them touch; VehiclePhysics: the physics settings cars need.
//
// Rules:
// - Every object of a car (parts, weapon bodies, flames) is on its car's layer; the layers
//   of one car never touch each other, so parts that sit side by side on the grid, welded or
//   not, never push each other apart, and a weapon never hurts its own car.
// - A car's projectiles are on its car's shot layer: they pass through their own car and
//   hit the other car and the arena; shots never hit shots.
// - The arena (ground, borders, spikes) stays on the default layer 0, which touches every
//   layer: it holds up and hurts both cars alike.
#pragma once

namespace Engine {
class GameObject;
}

namespace Kordan {

class VehicleLayers {
public:
    static constexpr int Arena = 0;
    static constexpr int PlayerCar = 8;
    static constexpr int EnemyCar = 9;
    static constexpr int PlayerShots = 10;
    static constexpr int EnemyShots = 11;

    // The layer of the car with that ID (0 the player's, anything else the enemy's).
    static int CarLayer(int CarID) { return CarID == 0 ? PlayerCar : EnemyCar; }
    // The shot layer that goes with a car's layer; the player's for any other layer.
    static int ShotLayerFor(int Layer) { return Layer == EnemyCar || Layer == EnemyShots ? EnemyShots : PlayerShots; }
    // Sets the layer matrix of the rules above; repeating it changes nothing.
    static void Configure();
    // Puts the object and everything below it on the layer.
    static void SetLayerRecursively(Engine::GameObject* Object, int Layer);
};

// A car is a few dozen bodies held by two welds per linked pair; the solver's default number
// of iterations lets long chains of welds sag under a heavy car, so cars ask for more.
class VehiclePhysics {
public:
    static constexpr int VelocityIterations = 20;
    static constexpr int PositionIterations = 8;
    // The layer matrix and the solver iterations; every car does it when it wakes.
    static void Configure();
};

}  // namespace Kordan
