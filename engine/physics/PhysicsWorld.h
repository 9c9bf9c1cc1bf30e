// Internal to engine/physics: the Box2D world of one scene and the bookkeeping around it
// (registries of the components, contact pairs, queued callbacks). Only sources of this folder
// include this header; everything else speaks to the components and to Physics2D.
#pragma once
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine {

class Rigidbody2D;
class Collider2D;
class Joint2D;
class ConstantForce2D;
class PhysicsDebugDraw;

// ---------------------------------------------------------------- conversions
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Color FromB2(const b2Color& c) { return {c.r, c.g, c.b, c.a}; }
inline constexpr float TwoPi = 6.28318530717958647692f;
// The angle a + 2πk nearest to near (radians), so that a body read back from its transform
// keeps counting its turns.
inline float UnwrapNear(float a, float near) { return a + TwoPi * std::round((near - a) / TwoPi); }
// fmod(deg, 360) for |deg| < 2^24 without the library call: there the whole turns and the
// difference are exact in a double, so once the turns are set right the remainder is fmod's own.
inline float Remainder360(float deg) {
    const double d = deg;
    double m = d - std::trunc(d / 360.0) * 360.0;
    if (d > 0) {
        if (m < 0)
            m += 360.0;
        else if (m >= 360.0)
            m -= 360.0;
    } else {
        if (m > 0)
            m -= 360.0;
        else if (m <= -360.0)
            m += 360.0;
    }
    if (m == 0) return std::copysign(0.f, deg);  // fmod keeps the sign of a whole number of turns
    return static_cast<float>(m);
}
// Degrees into (-180, 180].
inline float Wrap180(float deg) {
    if (deg > -180.f && deg <= 180.f) return deg;  // what fmod and the turns below would give
    float r = std::fabs(deg) < 16777216.f ? Remainder360(deg) : std::fmod(deg, 360.f);
    if (r > 180.f) r -= 360.f;
    if (r <= -180.f) r += 360.f;
    return r;
}
inline bool SameAffine(const Affine2D& p, const Affine2D& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Box2D leaves sleeping bodies asleep when what they rest on moves or goes away; wake them.
inline void WakeTouching(b2Body* body) {
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// A body frame: world position and angle (radians), no scale.
struct Pose {
    Vec2 p;
    float angle = 0;
    Vec2 ToLocal(Vec2 world) const {
        Vec2 d = world - p;
        float c = std::cos(angle), s = std::sin(angle);
        return {c * d.x + s * d.y, -s * d.x + c * d.y};
    }
    Vec2 VectorToLocal(Vec2 v) const {
        float c = std::cos(angle), s = std::sin(angle);
        return {c * v.x + s * v.y, -s * v.x + c * v.y};
    }
};

// What a joint is made from: both bodies, their frames and their objects' world matrices
// (identity for the world's fixed ground).
struct JointBuild {
    b2World* world = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    Pose poseA, poseB;
    Affine2D objectA, objectB;
    bool toGround = false;
};

// Draws the world through the engine's debug draw interface.
void DrawWorld(b2World& world, PhysicsDebugDraw& draw, unsigned flags);

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit PhysicsWorld(PhysicsSettings& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the registered system, or nullptr.
    static PhysicsWorld* Current();
    // The world of the registered system, registering one first when needed.
    static PhysicsWorld& Acquire();

    b2World& World() { return *world_; }
    const b2World& World() const { return *world_; }
    b2Body* Ground() { return ground_; }
    bool Locked() const { return world_->IsLocked(); }
    PhysicsSettings& Settings() { return settings_; }
    float LastInvDt() const { return invDt_; }

    // Called whenever a joint is made or removed in a world or its springs are switched on or
    // off: the joints a settled step looks at are chosen again.
    static void JointsChanged() { ++jointChanges_; }

    // Registries: each component keeps its index, so removal is a swap with the last.
    template <class T>
    void Add(T* item) {
        auto& list = ListOf(item);
        item->world_ = this;
        if (item->registryIndex_ >= 0) return;
        ++registryVersion_;
        item->registryIndex_ = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    void Remove(T* item) {
        auto& list = ListOf(item);
        int i = item->registryIndex_;
        if (i < 0 || i >= static_cast<int>(list.size())) return;
        ++registryVersion_;
        list[static_cast<std::size_t>(i)] = list.back();
        list[static_cast<std::size_t>(i)]->registryIndex_ = i;
        list.pop_back();
        item->registryIndex_ = -1;
    }

    void Step(float dt);
    bool Delivering() const { return delivering_; }
    void QueueBreak(Joint2D* j);
    // A body entered or left the world or changed type; a body asked to be moved.
    void MembershipChanged() { ++membership_; }
    void MoveRequested() { movesPending_ = true; }
    bool Touching(const Collider2D* a, const Collider2D* b) const;
    // Every shape asks the contact filter again (after a layer matrix change).
    void RefilterAll();
    PhysicsStats Stats() const;

    // Moving kept components into a new world: Detach drops every Box2D pointer (the old
    // world is then destroyed); Adopt registers and rebuilds them in this world.
    struct Members {
        std::vector<Rigidbody2D*> bodies;
        std::vector<Collider2D*> colliders;
        std::vector<Joint2D*> joints;
        std::vector<ConstantForce2D*> forces;
    };
    Members Detach();
    void Adopt(const Members& m);

    // b2ContactListener, b2ContactFilter, b2DestructionListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    enum class EventKind { Enter, Stay, Exit };
    struct ContactEvent {
        EventKind kind = EventKind::Enter;
        bool trigger = false;
        Ref<Collider2D> a, b;  // a is the side of Box2D's fixture A
        // Collision data seen from side a: normal from a to b, velocity of b minus a.
        Vec2 normal;
        Vec2 relativeVelocity;
        int count = 0;
        Vec2 points[2];
        float separations[2] = {0, 0};
        float normalImpulses[2] = {0, 0};
        float tangentImpulses[2] = {0, 0};
    };
    struct Pair {
        Ref<Collider2D> a, b;
        int touching = 0;
        bool trigger = false;
        std::uint32_t enteredStep = 0;
        std::uint32_t stayStep = 0;
    };

    std::vector<Rigidbody2D*>& ListOf(Rigidbody2D*) { return bodies_; }
    std::vector<Collider2D*>& ListOf(Collider2D*) { return colliders_; }
    std::vector<Joint2D*>& ListOf(Joint2D*) { return joints_; }
    std::vector<ConstantForce2D*>& ListOf(ConstantForce2D*) { return forces_; }
    void PreStep(float dt);
    void PostStep();
    void Deliver();
    void Dispatch(const ContactEvent& ev);
    static ContactEvent MakeEvent(EventKind kind, bool trigger, Collider2D* a, Collider2D* b);
    void Snapshot(b2Contact* contact, ContactEvent& ev, bool withImpulses) const;
    void CollectStays();
    // Whether a component of the collider's object or of its body's object overrides the stay
    // hook of that kind; stays nobody listens for are neither recorded nor delivered.
    static bool ListensForStays(const Collider2D* c, bool trigger);
    // ListensForStays for both kinds (bit 0 collisions, bit 1 triggers), kept per collider
    // until a component, an object, a body or a parent comes, goes or changes.
    std::uint8_t StayListeners(const Collider2D* c);

    PhysicsSettings& settings_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    float invDt_ = 50;
    std::uint32_t step_ = 0;
    bool delivering_ = false;

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<ConstantForce2D*> forces_;

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<ContactEvent> events_;
    // Enters of the step under way by contact, to add up the impulses the solver reports.
    std::unordered_map<const b2Contact*, std::size_t> newTouches_;
    std::vector<ContactEvent> stays_;
    struct StayHearing {
        std::uint64_t epoch = 0;
        std::uint8_t kinds = 0;
    };
    std::vector<StayHearing> hearing_;  // by collider registry index
    std::uint64_t hearingEpoch_ = 0, hearingLife_ = 0, hearingRegistry_ = 0, hearingParentage_ = 0,
                  hearingMembership_ = 0;
    bool hearingAny_ = false;  // some collider's components listen for stays (as of the epoch)
    std::vector<Ref<Joint2D>> breaks_;
    std::vector<Rigidbody2D*> writeOrder_;
    // The bodies not written back (static, or out of the world), in registry order, and whether
    // every body written back at the last step was left as a quiet step may pass it over.
    std::vector<Rigidbody2D*> unwritten_;
    bool writtenQuiet_ = false;
    std::uint64_t quietMembership_ = ~std::uint64_t{0};
    // Bumped whenever a registry changes; what the write order was made from.
    std::uint64_t registryVersion_ = 1;
    std::uint64_t orderRegistry_ = 0, orderParentage_ = 0;
    // What the last PreStep saw, to tell a settled step.
    std::uint64_t lifeSeen_ = 0, registrySeen_ = 0;
    std::uint64_t writesAfterPush_ = ~std::uint64_t{0};  // GameObject::PoseWrites() then
    // Bumped when a body enters or leaves the world or changes type; set by a move request.
    std::uint64_t membership_ = 0, orderMembership_ = ~std::uint64_t{0};
    bool movesPending_ = false;
    // Whether any joint has a break limit, and what that was worked out from.
    std::uint64_t breaksRegistry_ = 0, breaksLimits_ = ~std::uint64_t{0};
    bool anyBreakable_ = false;
    std::vector<Ref<Component>> receivers_;
    // The joints that a settled step has anything to do for (none made yet, or with springs),
    // and what they were chosen from.
    std::vector<Joint2D*> busyJoints_;
    std::uint64_t busyRegistry_ = 0, busyChanges_ = ~std::uint64_t{0};
    static inline std::uint64_t jointChanges_ = 0;
};

}  // namespace Engine
