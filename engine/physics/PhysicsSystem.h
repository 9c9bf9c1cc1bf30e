// PhysicsSystem: the engine system that owns the physics world of the active scene and steps
// it from the frame loop.
//
// Rules of the model:
// - One world per scene: it is made anew after a scene's objects were unloaded and on
//   Runtime::Reset; bodies of objects kept across loads move into the new world. Settings
//   (gravity, iterations, the layer matrix, ignored pairs) belong to the system and outlive
//   scenes; Runtime::Reset restores their defaults.
// - Each fixed step (0.02 s): bodies take transforms that code moved, colliders follow shape
//   and layer changes, joints are made, constant forces push; then the world steps; then
//   every dynamic and kinematic body writes its pose into its transform, overloaded joints
//   break, and the callbacks are delivered: joint breaks, then collision and trigger enters
//   and exits in the order they happened, then stays (every step of a lasting touch, from the
//   step after the enter).
// - Callbacks go to every component on the collider's object and, when the body sits on
//   another object, on the body's object. A collider that left the simulation (deactivated,
//   disabled, destroyed, marked for destruction) receives no further enter or stay; it still
//   receives the exit while it exists. An exit caused by removing a collider is delivered
//   after the next step; when the other side no longer exists by then, the collider passed
//   to OnTriggerExit2D (or Collision2D::collider) is null.
// - The first use of any physics component registers the system with the Runtime.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsDebugDraw.h"

namespace Engine {

class PhysicsWorld;

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    // Welded 48-part cars hold together about twice as tightly with 10 velocity iterations as
    // with Box2D's usual 8, for some 7% more solver time.
    int velocityIterations = 10;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    // Row a, bit b: layers a and b may touch.
    std::array<std::uint32_t, 32> layerCollisions = [] {
        std::array<std::uint32_t, 32> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }();
    // Pairs of collider ids that never touch.
    std::unordered_set<std::uint64_t> ignoredPairs;
};

struct PhysicsStats {
    int bodies = 0;  // registered bodies, simulated or not
    int awakeBodies = 0;
    int colliders = 0;
    int shapes = 0;
    int joints = 0;              // joints in the world
    int contacts = 0;            // touching contacts
    float stepMilliseconds = 0;  // the solver's time in the last step
};

class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The registered system; registers one with the Runtime on first use.
    static PhysicsSystem& Instance();
    // The registered system, or nullptr; registers nothing.
    static PhysicsSystem* Current();

    void FixedStep(float dt) override;
    void OnSceneUnload() override;
    void OnReset() override;

    // One step now, exactly as the frame loop takes it (tools, benchmarks). Refused with an
    // error from inside a physics callback.
    void Simulate(float dt);

    // Draws the world through draw (owned by the caller) in world metres.
    void DebugDraw(PhysicsDebugDraw& draw, unsigned flags = PhysicsDebugDraw::Shapes | PhysicsDebugDraw::Joints) const;
    PhysicsStats Stats() const;

    const PhysicsSettings& Settings() const { return settings_; }
    void SetGravity(Vec2 gravity);
    void SetIterations(int velocity, int position);

private:
    friend class Physics2D;
    friend class PhysicsWorld;
    friend class Collider2D;
    void RebuildWorld();

    PhysicsSettings settings_;
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace Engine
