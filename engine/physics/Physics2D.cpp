/*
 * Changes the collision rules and gravity kept by the current PhysicsSystem, and answers ray and
 * overlap questions from its Box2D world. A rule change is followed by a refilter of the colliders
 * concerned, so that contacts which already exist are judged by it too. Each query hands Box2D a
 * callback object that screens fixtures through Passes and keeps the answer as engine types. The
 * system is reached through Instance or Acquire, so even a getter can register it on first use.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// The layer becomes both a row index and a shift count, and shifting a 32-bit value by 32 or more
// is undefined.
bool ValidLayer(int layer) {
    if (layer >= 0 && layer < Physics2D::LayerCount) return true;
    Log::Error("Physics layers run from 0 to 31");
    return false;
}

// Shared by all queries. Fixtures without a collider never count. A mask of 5 (binary 101) lets
// layers 0 and 2 through.
bool Passes(const b2Fixture* f, std::uint32_t layerMask, bool hitTriggers) {
    const Collider2D* c = ColliderOf(f);
    if (!c || (f->IsSensor() && !hitTriggers)) return false;
    return (layerMask >> c->Layer()) & 1u;
}

// Box2D reports fixtures in no fixed order, and the returned value steers the ray: -1 skips the
// fixture, a fraction clips the ray there. After hits at 0.6 and then 0.3, one at 0.5 can no
// longer be accepted, so the last hit stored is the nearest.
struct RayCallback final : b2RayCastCallback {
    std::uint32_t mask;
    bool triggers;
    RaycastHit2D hit;
    RayCallback(std::uint32_t m, bool t) : mask(m), triggers(t) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!Passes(f, mask, triggers)) return -1;  // not this one; go on
        hit.collider = ColliderOf(f);
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        return fraction;  // only nearer hits from now on
    }
};

struct PointCallback final : b2QueryCallback {
    b2Vec2 point;
    std::uint32_t mask;
    bool triggers;
    Collider2D* found = nullptr;
    PointCallback(b2Vec2 p, std::uint32_t m, bool t) : point(p), mask(m), triggers(t) {}
    bool ReportFixture(b2Fixture* f) override {
        // The query compares only bounding boxes, so the exact shape is tested here. Returning
        // true continues the search.
        if (!Passes(f, mask, triggers) || !f->TestPoint(point)) return true;
        found = ColliderOf(f);
        // Ends the query at the first match; where colliders overlap, Box2D's visiting order
        // decides which one is returned.
        return false;
    }
};

struct CircleCallback final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    std::uint32_t mask;
    bool triggers;
    std::vector<Collider2D*> found;
    CircleCallback(b2Vec2 center, float radius, std::uint32_t m, bool t) : mask(m), triggers(t) {
        circle.m_radius = radius;
        // The circle shape keeps its own centre at the origin, so this transform alone places it
        // in the world.
        at.Set(center, 0);
    }
    bool ReportFixture(b2Fixture* f) override {
        if (!Passes(f, mask, triggers)) return true;
        Collider2D* c = ColliderOf(f);
        // A collider may own several fixtures. One already found is skipped before the costlier
        // shape test, which also keeps the result free of duplicates.
        if (std::find(found.begin(), found.end(), c) != found.end()) return true;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, at, f->GetBody()->GetTransform())) {
                found.push_back(c);
                break;
            }
        return true;
    }
};

PhysicsSettings& Settings() { return PhysicsWorld::Acquire().Settings(); }

}  // namespace

Vec2 Physics2D::Gravity() { return PhysicsSystem::Instance().Settings().gravity; }
// Goes through the system rather than the settings alone, because sleeping bodies must be woken as
// well.
void Physics2D::SetGravity(Vec2 gravity) { PhysicsSystem::Instance().SetGravity(gravity); }

// The shared pair set and both colliders' own lists change together. A request that changes
// nothing returns early, so no id is listed twice and no contact is refiltered needlessly.
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto& pairs = Settings().ignoredPairs;
    std::uint64_t key = PairKey(a->id_, b->id_);
    if (ignore) {
        if (!pairs.insert(key).second) return;  // parts ask again at every switch-on
        a->ignoredWith_.push_back(b->id_);
        b->ignoredWith_.push_back(a->id_);
    } else {
        if (!pairs.erase(key)) return;
        std::erase(a->ignoredWith_, b->id_);
        std::erase(b->ignoredWith_, a->id_);
    }
    // Ongoing touches are filtered again at the next step; new ones are looked for.
    a->Refilter();
    b->Refilter();
}

// Looks only at ignored pairs; false does not mean the two may touch, since layers or contact
// masks can still keep them apart.
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    if (!a || !b) return false;
    return Settings().ignoredPairs.count(PairKey(a->id_, b->id_)) > 0;
}

// Keeps the matrix symmetric, which the contact filter relies on: it reads only the row of the
// first fixture's layer. Ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    auto& m = Settings().layerCollisions;
    auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    if (ignore) {
        m[a] &= ~(1u << layerB);
        m[b] &= ~(1u << layerA);
    } else {
        m[a] |= 1u << layerB;
        m[b] |= 1u << layerA;
    }
    PhysicsWorld::Acquire().RefilterAll();
}

// One row is enough because both directions are written together. An invalid layer logs an error
// and counts as not ignored.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !((Settings().layerCollisions[static_cast<std::size_t>(layerA)] >> layerB) & 1u);
}

bool Physics2D::QueriesHitTriggers() { return Settings().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { Settings().queriesHitTriggers = on; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    Vec2 dir = direction.Normalized();
    // Box2D needs a ray of some length. The negated comparison also turns away a NaN distance.
    if (dir.SqrLength() == 0 || !(distance > 0)) return {};
    PhysicsWorld& w = PhysicsWorld::Acquire();
    RayCallback cb(layerMask, w.Settings().queriesHitTriggers);
    w.World().RayCast(&cb, ToB2(origin), ToB2(origin + dir * distance));
    if (cb.hit.collider) {
        cb.hit.rigidbody = cb.hit.collider->AttachedRigidbody();
        // The fraction refers to the full cast, so 0.25 of an 8 m ray is 2 m.
        cb.hit.distance = cb.hit.fraction * distance;
    }
    return cb.hit;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    PhysicsWorld& w = PhysicsWorld::Acquire();
    PointCallback cb(ToB2(point), layerMask, w.Settings().queriesHitTriggers);
    b2AABB box;
    // A tiny box only gathers candidates; TestPoint in the callback decides.
    box.lowerBound = ToB2(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = ToB2(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
    w.World().QueryAABB(&cb, box);
    return cb.found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask) {
    if (!(radius > 0)) return {};
    PhysicsWorld& w = PhysicsWorld::Acquire();
    CircleCallback cb(ToB2(center), radius, layerMask, w.Settings().queriesHitTriggers);
    b2AABB box;
    // The square encloses the circle, so it also yields shapes near its corners. With radius 1, a
    // small shape at (0.9, 0.9) from the centre is about 1.27 m away and is dropped by the overlap
    // test.
    box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    w.World().QueryAABB(&cb, box);
    return cb.found;
}

void Physics2D::DebugDraw(PhysicsDebugDraw& draw, unsigned flags) { PhysicsSystem::Instance().DebugDraw(draw, flags); }

}  // namespace Engine
