/*
 * Owns the settings and the physics world, and replaces the world while the settings stay in
 * place. The latest system constructed becomes the one Instance and Current return. Steps, drawing
 * and figures are passed on to the world.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {
PhysicsSystem* g_current = nullptr;
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>(settings_)) {
    if (g_current) Log::Warning("A second PhysicsSystem takes over; bodies made so far stay in the first one's world");
    g_current = this;
}

PhysicsSystem::~PhysicsSystem() {
    world_.reset();
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem& PhysicsSystem::Instance() {
    // The constructor sets g_current, so the dereference below is valid.
    if (!g_current) Runtime::Get().AddSystem(std::make_shared<PhysicsSystem>());
    return *g_current;
}
PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::FixedStep(float dt) { world_->Step(dt); }
void PhysicsSystem::Simulate(float dt) { world_->Step(dt); }

void PhysicsSystem::OnSceneUnload() { RebuildWorld(); }
void PhysicsSystem::OnReset() {
    // Assigned in place, since the world holds a reference to settings_, and before the rebuild,
    // which reads gravity from it.
    settings_ = PhysicsSettings{};
    RebuildWorld();
}

void PhysicsSystem::RebuildWorld() {
    // Detach makes the components drop their Box2D pointers and returns the member lists;
    // destroying the world first would lose those lists, leaving Adopt nothing to rebuild.
    PhysicsWorld::Members kept = world_->Detach();
    world_.reset();
    world_ = std::make_unique<PhysicsWorld>(settings_);
    world_->Adopt(kept);
}

void PhysicsSystem::DebugDraw(PhysicsDebugDraw& draw, unsigned flags) const { DrawWorld(world_->World(), draw, flags); }
PhysicsStats PhysicsSystem::Stats() const { return world_->Stats(); }

void PhysicsSystem::SetGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    b2World& w = world_->World();
    w.SetGravity(ToB2(gravity));
    // Sleeping bodies would not notice the change.
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsEnabled()) b->SetAwake(true);
}

void PhysicsSystem::SetIterations(int velocity, int position) {
    settings_.velocityIterations = std::max(velocity, 1);
    settings_.positionIterations = std::max(position, 1);
}

}  // namespace Engine
