/*
 * Turns collider settings and transforms into Box2D fixtures and keeps the two matching while
 * objects move, change or die. Build picks a body, the nearest Rigidbody2D's or a static one of
 * its own, asks the subclass for its outline through GetLocalShape and creates the fixtures;
 * Teardown undoes this. Setters that alter the geometry go through ShapeChanged, while friction,
 * bounciness and density are written into the existing fixtures. Builds and shape changes that
 * arrive while the world is locked only set dirty_, and PreStep acts on it later.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {
namespace {

std::uint32_t g_nextColliderId = 1;

// Box2D welds corners closer than half its linear slop and turns a polygon with fewer than
// three corners left into a 2 × 2 box; such shapes are left out instead.
bool UsablePolygon(const std::vector<b2Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    // Half the slop, squared to match b2DistanceSquared: with a slop of 0.005, corners less than
    // 0.0025 apart count as one.
    const float weldSq = 0.25f * b2_linearSlop * b2_linearSlop;
    int distinct = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        bool repeated = false;
        for (std::size_t j = 0; j < i && !repeated; ++j) repeated = b2DistanceSquared(pts[i], pts[j]) < weldSq;
        if (!repeated) ++distinct;
    }
    if (distinct < 3) return false;
    // Twice the signed area, so a clockwise outline comes out negative and is refused along with
    // slivers.
    float area2 = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    return 0.5f * area2 > b2_linearSlop * b2_linearSlop;
}

int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

}  // namespace

Collider2D::Collider2D() : id_(g_nextColliderId++) {}

Collider2D::~Collider2D() {
    Teardown();
    if (world_) world_->Remove(this);
    ForgetIgnoredPairs();
}

void Collider2D::Awake() {
    if (!world_) PhysicsWorld::Acquire().Add(this);
}
void Collider2D::OnEnable() { Build(); }
void Collider2D::OnDisable() { Teardown(); }
void Collider2D::OnDestroy() {
    Teardown();
    if (world_) world_->Remove(this);
    ForgetIgnoredPairs();
}

bool Collider2D::Live() const { return gameObject() && IsActiveAndEnabled() && !gameObject()->IsDestroyed(); }

// The search starts at the collider's own object and passes over inert bodies, so a body higher up
// can take the shapes.
Rigidbody2D* Collider2D::ResolveBody() const {
    for (GameObject* g = gameObject(); g; g = g->Parent())
        if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && !rb->inert_) return rb;
    return nullptr;
}

// Before the shapes exist no body is stored, so the answer is the one Build would choose.
Rigidbody2D* Collider2D::AttachedRigidbody() const { return built_ ? attached_ : ResolveBody(); }

// Object space to body space: the transforms between this object and the body's object, under
// the body object's world scale (the body frame itself has no scale).
Affine2D Collider2D::ToBodySpace(const GameObject* bodyObject) const {
    Affine2D chain;
    // Each parent's matrix goes on the left, so a point passes through the collider's own
    // transform first. A child at local (1, 0) under a body object of world scale (2, 2) has its
    // origin at (2, 0) in body space.
    for (const GameObject* g = gameObject(); g && g != bodyObject; g = g->Parent()) chain = g->LocalMatrix() * chain;
    Vec2 s = bodyObject->LossyScale();
    return Affine2D{s.x, 0, 0, s.y, 0, 0} * chain;
}

void Collider2D::Build() {
    if (built_ || !Live()) return;
    PhysicsWorld& w = PhysicsWorld::Acquire();
    if (!world_) w.Add(this);
    // Box2D creates no bodies or fixtures while its world is locked, so the build waits for a
    // later PreStep.
    if (w.Locked()) {
        dirty_ = true;
        return;
    }
    GameObject* g = gameObject();
    b2Body* body = nullptr;
    if (Rigidbody2D* rb = ResolveBody()) {
        body = rb->EnsureBody();
        if (!body) {
            dirty_ = true;
            return;
        }
        attached_ = rb;
        toBody_ = ToBodySpace(rb->gameObject());
        RememberBodySpace();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(g->Position());
        def.angle = g->Rotation() * Deg2Rad;
        ownBody_ = w.World().CreateBody(&def);
        body = ownBody_;
        // For its own object the chain is empty, so toBody_ holds the world scale alone; position
        // and angle are carried by the static body.
        toBody_ = ToBodySpace(g);
        syncWorld_ = g->LocalToWorld();
        RememberBodySpace();
    }
    body_ = body;
    layer_ = ClampLayer(g->layer);
    CreateFixtures(body, toBody_);
    built_ = true;
    dirty_ = false;
    // Mass comes last, when the fixtures are on the body and this collider is in its list, so that
    // the new shapes can count.
    if (attached_) {
        attached_->colliders_.push_back(this);
        attached_->ApplyMass();
    }
}

void Collider2D::CreateFixtures(b2Body* body, const Affine2D& m) {
    LocalShape shape;
    GetLocalShape(shape);
    b2FixtureDef fd;
    fd.density = density_;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    fd.isSensor = trigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (shape.circle) {
        // The lengths of (a, b) and (c, d) are the two axis scales. A circle cannot become an
        // ellipse, so the larger one decides: radius 0.5 under scale (2, 3) becomes 1.5.
        float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        b2CircleShape circle;
        circle.m_p = ToB2(m.Apply(shape.center));
        circle.m_radius = shape.radius * std::max(sx, sy);
        if (circle.m_radius > 0.5f * b2_linearSlop) {
            fd.shape = &circle;
            fixtures_.push_back(body->CreateFixture(&fd));
        }
        return;
    }
    // A mirroring transform turns the outline clockwise; Box2D wants it counter-clockwise.
    bool mirrored = m.Determinant() < 0;
    std::vector<b2Vec2> pts;
    for (const auto& poly : shape.polygons) {
        pts.clear();
        for (Vec2 v : poly) pts.push_back(ToB2(m.Apply(v)));
        if (mirrored) std::reverse(pts.begin(), pts.end());
        // Only the failing piece is left out. If all fail, the collider still counts as built,
        // with a ShapeCount of 0.
        if (!UsablePolygon(pts)) continue;
        b2PolygonShape polygon;
        polygon.Set(pts.data(), static_cast<int32>(pts.size()));
        fd.shape = &polygon;
        fixtures_.push_back(body->CreateFixture(&fd));
    }
}

void Collider2D::Teardown() {
    // Cancels a waiting build too, so a collider disabled before it was built stays out of the
    // world until something asks again.
    dirty_ = false;
    if (!built_) return;
    Rigidbody2D* rb = attached_;
    if (world_ && body_ && !world_->Locked()) {
        // Destroying fixtures also destroys their contacts, so the neighbours must be woken while
        // those contacts still exist.
        WakeTouching(body_);
        if (ownBody_) {
            // DestroyBody frees the body's fixtures itself; destroying them one by one as well
            // would free them twice.
            fixtures_.clear();
            world_->World().DestroyBody(ownBody_);
        } else {
            for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        }
    }
    fixtures_.clear();
    ownBody_ = nullptr;
    body_ = nullptr;
    attached_ = nullptr;
    built_ = false;
    // attached_ is already cleared, hence the local copy. The mass is worked out after the
    // fixtures and the list entry are gone.
    if (rb) {
        std::erase(rb->colliders_, this);
        rb->ApplyMass();
    }
}

// Unlike Teardown, this leaves the Rigidbody2D's collider list and mass alone, and asks for a new
// build.
void Collider2D::OnBodyRemoved() {
    if (!built_) return;
    if (world_ && body_) {
        WakeTouching(body_);
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    }
    fixtures_.clear();
    body_ = nullptr;
    attached_ = nullptr;
    built_ = false;
    dirty_ = true;  // finds the next body above, or becomes static, before the next step
}

void Collider2D::Rebuild() {
    Teardown();
    Build();
}

void Collider2D::ShapeChanged() {
    // With nothing built there is nothing to remake; the next Build reads the new setting.
    if (!built_) return;
    if (world_->Locked()) {
        dirty_ = true;
        return;
    }
    Rebuild();
}

void Collider2D::Refilter() {
    for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider2D::PreStep(bool settled, bool quiet) {
    // Shapes are made only while live; with nothing enabled, disabled or destroyed since the
    // last step they still are.
    bool live = (settled && built_) || Live();
    if (!built_) {
        if (live && dirty_) Build();
        return;
    }
    if (!live) {
        Teardown();
        return;
    }
    if (dirty_) {
        Rebuild();
        return;
    }
    GameObject* g = gameObject();
    // Checked before the quiet return below, so that a changed layer takes effect even when
    // nothing has moved.
    if (int layer = ClampLayer(g->layer); layer != layer_) {
        layer_ = layer;
        Refilter();
    }
    // A zero stamp marks a matrix holding NaN, which cannot use this shortcut and goes on to the
    // comparisons.
    if (quiet && toBodyStamp_ != 0) return;
    if (ownBody_) {
        Affine2D world = g->LocalToWorld();
        if (SameAffine(world, syncWorld_)) return;
        // Moving or turning a static collider leaves toBody_ as it was, so its body is just placed
        // anew and keeps its fixtures. A changed scale is baked into the corners and needs a
        // rebuild.
        if (!SameAffine(ToBodySpace(g), toBody_)) {
            Rebuild();
            return;
        }
        syncWorld_ = world;
        RememberBodySpace();
        ownBody_->SetTransform(b2Vec2(world.tx, world.ty), g->Rotation() * Deg2Rad);
        WakeTouching(ownBody_);
    } else if (attached_) {
        const GameObject* bodyObject = attached_->gameObject();
        if (BodySpaceKept(bodyObject)) return;
        if (!SameAffine(ToBodySpace(bodyObject), toBody_)) {
            Rebuild();
            return;
        }
        // Something was written but the matrix came out the same; renewing the stamp lets the next
        // step skip the comparison.
        RememberBodySpace();
    }
}

// Nothing ToBodySpace reads was written since it was last worked out: the local poses up to the
// body's object and the scales from there up.
bool Collider2D::BodySpaceKept(const GameObject* bodyObject) const {
    // A pose stamped 12 is later than a toBodyStamp_ of 10, so the matrix has to be worked out
    // again.
    const GameObject* g = gameObject();
    for (; g && g != bodyObject; g = g->Parent())
        if (g->LocalStamp() > toBodyStamp_) return false;
    // The root was passed without meeting the body's object: the collider no longer sits beneath
    // it.
    if (!g) return false;
    for (; g; g = g->Parent())
        if (g->ScaleStamp() > toBodyStamp_) return false;
    return true;
}

// A matrix that is not equal to itself (NaN) is compared at every step.
void Collider2D::RememberBodySpace() {
    const bool comparable = SameAffine(toBody_, toBody_) && (!ownBody_ || SameAffine(syncWorld_, syncWorld_));
    toBodyStamp_ = comparable ? GameObject::LatestStamp() : 0;
}

// Only drops pointers and destroys nothing in Box2D. With world_ null, the next Build registers
// the collider afresh.
void Collider2D::Forget() {
    fixtures_.clear();
    body_ = ownBody_ = nullptr;
    attached_ = nullptr;
    if (built_) dirty_ = true;
    built_ = false;
    world_ = nullptr;
    registryIndex_ = -1;
}

void Collider2D::ForgetIgnoredPairs() {
    if (PhysicsSystem* s = PhysicsSystem::Current())
        for (std::uint32_t other : ignoredWith_) s->settings_.ignoredPairs.erase(PairKey(id_, other));
    ignoredWith_.clear();
}

// ---------------------------------------------------------------- settings
void Collider2D::SetTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    ShapeChanged();
}
void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}
void Collider2D::SetDensity(float density) {
    density_ = std::max(density, 0.f);
    // Box2D does not update a body's mass when a fixture's density changes, so ApplyMass has to
    // follow.
    for (b2Fixture* f : fixtures_) f->SetDensity(density_);
    if (attached_) attached_->ApplyMass();
}
// Touches under way mix friction and bounciness when they start; make this collider's mix again.
void Collider2D::RemixTouches(bool friction) {
    if (!body_) return;
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The body may carry other colliders, whose contacts keep their mix.
        if (ColliderOf(c->GetFixtureA()) != this && ColliderOf(c->GetFixtureB()) != this) continue;
        if (friction)
            c->ResetFriction();
        else
            c->ResetRestitution();
    }
    WakeTouching(body_);
}
void Collider2D::SetFriction(float friction) {
    friction_ = std::max(friction, 0.f);
    // Fixtures first: resetting a contact mixes again from the values its two fixtures hold at
    // that moment.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction_);
    RemixTouches(true);
}
void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.f, 1.f);
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
    RemixTouches(false);
}
void Collider2D::SetContactMask(std::uint32_t layers) {
    contactMask_ = layers;
    // The mask is kept here and not in the fixtures' filter data, so Box2D must be told to filter
    // existing contacts again.
    Refilter();
}
int Collider2D::Layer() const { return gameObject() ? ClampLayer(gameObject()->layer) : 0; }

Rect Collider2D::Bounds() const {
    if (fixtures_.empty()) return {};
    b2AABB box;
    // The box starts inside out, so the first shape's box replaces it entirely.
    box.lowerBound.Set(b2_maxFloat, b2_maxFloat);
    box.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
            if (f->GetType() == b2Shape::e_polygon) {
                // Without Box2D's collision skin: the shape as it was given.
                b2Vec2 skin(f->GetShape()->m_radius, f->GetShape()->m_radius);
                // ComputeAABB grows a polygon by its radius on each side: with a skin of 0.01, a 1
                // × 1 box would measure 1.02.
                a.lowerBound += skin;
                a.upperBound -= skin;
            }
            box.Combine(a);
        }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const { return other && world_ && world_->Touching(this, other); }

// ---------------------------------------------------------------- shapes
void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}
void BoxCollider2D::GetLocalShape(LocalShape& out) const {
    Vec2 o = Offset();
    // Absolute values keep the corners counter-clockwise: size (-2, 1) gives the same outline as
    // (2, 1).
    float hx = std::fabs(size_.x) / 2, hy = std::fabs(size_.y) / 2;
    out.polygons.push_back({{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}});
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CircleCollider2D::GetLocalShape(LocalShape& out) const {
    out.circle = true;
    out.center = Offset();
    out.radius = std::fabs(radius_);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    // The outline is split once here and not at each build. The pieces leave out the offset, which
    // GetLocalShape adds, so SetOffset needs no new split. An empty outline clears the shape
    // without a warning.
    pieces_ = DecomposeConvex(points_, MaxPolygonVertices);
    if (!points_.empty() && pieces_.empty())
        Log::Warning("PolygonCollider2D outline encloses no area; it makes no shape", this);
    ShapeChanged();
}
void PolygonCollider2D::GetLocalShape(LocalShape& out) const {
    Vec2 o = Offset();
    for (const auto& piece : pieces_) {
        std::vector<Vec2> moved;
        moved.reserve(piece.size());
        for (Vec2 v : piece) moved.push_back(v + o);
        out.polygons.push_back(std::move(moved));
    }
}

}  // namespace Engine
