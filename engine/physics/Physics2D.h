// Physics2D: settings, the layer matrix, ignored collider pairs and queries of the physics
// world, as static calls. Everything goes to PhysicsSystem::Instance().
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsDebugDraw.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;  // metres from the origin
    float fraction = 0;  // of the cast distance
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int LayerCount = 32;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);

    // The two colliders never touch while ignored (an ongoing touch ends at the next step).
    // Kept until either collider is destroyed. Null or identical colliders are ignored.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    // Whether objects on these layers (0 to 31) may touch; both directions at once.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Whether queries report triggers (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // The nearest collider on layerMask's layers along the ray; an empty hit when none.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e5f,
                                std::uint32_t layerMask = AllLayers);
    // A collider on layerMask's layers containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = AllLayers);
    // Every collider on layerMask's layers overlapping the circle, each once.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask = AllLayers);

    static void DebugDraw(PhysicsDebugDraw& draw, unsigned flags = PhysicsDebugDraw::Shapes | PhysicsDebugDraw::Joints);
};

}  // namespace Engine
