#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

b2BodyType BodyTypeToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Equal to the bit, so that what was worked out from a value is the same for the other one.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Affine2D ParentWorld(const GameObject* g) { return g->Parent() ? g->Parent()->LocalToWorld() : Affine2D{}; }

bool SelfEqual(float f) { return f == f; }
bool SelfEqual(Vec2 v) { return v.x == v.x && v.y == v.y; }
bool SelfEqual(const Affine2D& m) { return SameAffine(m, m); }

// A body with no shapes still needs some inertia to turn on its joints: that of a disc of half a
// metre (one cell across).
constexpr float BareInertiaRadius = 0.5f;
constexpr float MinimumMass = 1e-4f;

}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() { Teardown(); }

void Rigidbody2D::Awake() { EnsureBody(); }
void Rigidbody2D::OnEnable() { UpdateInWorld(); }
void Rigidbody2D::OnDisable() { UpdateInWorld(); }
void Rigidbody2D::OnDestroy() { Teardown(); }

b2Body* Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    if (inert_ || !gameObject()) return nullptr;
    if (gameObject()->GetComponent<Rigidbody2D>() != this) {
        inert_ = true;
        Log::Error("Only one Rigidbody2D per object takes part in physics; this one is ignored", this);
        return nullptr;
    }
    PhysicsWorld& w = PhysicsWorld::Acquire();
    if (w.Locked()) return nullptr;
    GameObject* g = gameObject();
    b2BodyDef def;
    def.type = BodyTypeToB2(type_);
    def.position = ToB2(g->Position());
    def.angle = g->Rotation() * Deg2Rad;
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * Deg2Rad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.allowSleep = sleepingAllowed_;
    def.fixedRotation = freezeRotation_;
    def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
    def.gravityScale = gravityScale_;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.World().CreateBody(&def);
    w.Add(this);
    RememberSync();
    ApplyMass();
    ReattachCollidersBelow();
    UpdateInWorld();
    return body_;
}

// Colliders below this object that sat on a body further up (or on none) move onto this one.
void Rigidbody2D::ReattachCollidersBelow() {
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true))
        if (c->built_ && c->attached_ != this && c->ResolveBody() == this) c->Rebuild();
}

bool Rigidbody2D::WantsWorld() const {
    const GameObject* g = gameObject();
    return simulated_ && !inert_ && g && IsActiveAndEnabled() && !g->IsDestroyed();
}

void Rigidbody2D::UpdateInWorld() {
    const bool want = WantsWorld();
    if (want == inWorld_) return;
    if (!body_) {
        if (want) EnsureBody();  // which comes back here with the body made
        return;
    }
    if (world_->Locked()) return;  // settled before the next step
    if (want) {
        PullPoseFromTransform();
        body_->SetEnabled(true);
        if (type_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
    } else {
        WakeTouching(body_);
        body_->SetEnabled(false);
    }
    inWorld_ = want;
    world_->MembershipChanged();
}

void Rigidbody2D::PullPoseFromTransform() {
    GameObject* g = gameObject();
    body_->SetTransform(ToB2(g->Position()), UnwrapNear(g->Rotation() * Deg2Rad, body_->GetAngle()));
    RememberSync();
}

void Rigidbody2D::RememberSync() {
    GameObject* g = gameObject();
    syncParent_ = ParentWorld(g);
    syncPosition_ = g->Local().position;
    syncRotation_ = g->Local().rotation;
    syncComparable_ = SelfEqual(syncParent_) && SelfEqual(syncPosition_) && SelfEqual(syncRotation_);
    syncStamp_ = g->PoseStamp();
    // A quiet step passes over bodies by what the last write-back left: this one must be looked at.
    if (world_) world_->MoveRequested();
}

void Rigidbody2D::PreStep(float dt, bool settled, bool quiet) {
    // In the world, and nothing enabled, disabled or destroyed since the last step: still wanted.
    if (!(settled && inWorld_) && WantsWorld() != inWorld_) UpdateInWorld();
    if (!inWorld_) {
        moveRequested_ = rotateRequested_ = false;
        return;
    }
    // A transform that code moved since the last step teleports the body. While the object's
    // stamp stays the same its pose reads the same, so the comparison could find nothing; values
    // that are not equal to themselves (NaN) always compare.
    GameObject* g = gameObject();
    if (quiet && inWriteOrder_ && syncComparable_) {
        // Written back at the last step and not written since.
    } else if (const std::uint64_t stamp = g->PoseStamp(); stamp != syncStamp_ || !syncComparable_) {
        Affine2D parent = ParentWorld(g);
        const Transform2D& local = g->Local();
        if (!SameAffine(parent, syncParent_) || local.position != syncPosition_ || local.rotation != syncRotation_) {
            body_->SetTransform(ToB2(parent.Apply(local.position)),
                                UnwrapNear(g->Rotation() * Deg2Rad, body_->GetAngle()));
            WakeTouching(body_);
            syncParent_ = parent;
            syncPosition_ = local.position;
            syncRotation_ = local.rotation;
            syncComparable_ = SelfEqual(syncParent_) && SelfEqual(syncPosition_) && SelfEqual(syncRotation_);
        }
        syncStamp_ = stamp;
    }
    if (moveRequested_ || rotateRequested_) {
        savedVelocity_ = FromB2(body_->GetLinearVelocity());
        savedAngularVelocity_ = body_->GetAngularVelocity();
        if (moveRequested_) body_->SetLinearVelocity(ToB2((moveTarget_ - FromB2(body_->GetPosition())) * (1.f / dt)));
        if (rotateRequested_) {
            float target = UnwrapNear(rotateTarget_ * Deg2Rad, body_->GetAngle());
            body_->SetAngularVelocity((target - body_->GetAngle()) / dt);
        }
        body_->SetAwake(true);
    }
}

void Rigidbody2D::RestoreVelocities() {
    if (!body_) return;
    if (moveRequested_) body_->SetLinearVelocity(ToB2(savedVelocity_));
    if (rotateRequested_) body_->SetAngularVelocity(savedAngularVelocity_);
    moveRequested_ = rotateRequested_ = false;
}

void Rigidbody2D::ReadParent(const GameObject* parent, std::uint64_t stamp) {
    parentSeen_.object = parent;
    parentSeen_.stamp = stamp;
    parentKnown_ = true;
    if (!parent) {
        parentSeen_.world = Affine2D{};
        parentSeen_.rotation = 0;
        parentSeen_.mirrored = false;
        parentSeen_.comparable = true;
        pushed_.hasInverse = false;
        syncParent_ = parentSeen_.world;
        return;
    }
    const Affine2D world = parent->LocalToWorld();
    // Parents at rest (a car's root) keep their inverse from step to step.
    if (!pushed_.hasInverse || !SameBits(world, parentSeen_.world)) {
        pushed_.parentInverse = world.Inverse();
        pushed_.hasInverse = true;
    }
    parentSeen_.world = world;
    parentSeen_.rotation = parent->Rotation();
    parentSeen_.mirrored = world.Determinant() < 0;
    parentSeen_.comparable = SelfEqual(world);
    // Unread, the parent's pose is the one every sync since its last read saw.
    syncParent_ = world;
}

// Inlined into the loop below: one call per step rather than one per body.
[[gnu::always_inline]] inline void Rigidbody2D::PushPoseToTransform() {
    GameObject* g = gameObject();
    const b2Vec2& bp = body_->GetPosition();
    const Vec2 p{bp.x, bp.y};
    const float angle = body_->GetAngle();
    const GameObject* parent = g->Parent();
    // The parent's pose is read again only when its stamp says that it may have changed.
    const std::uint64_t parentStamp = parent ? parent->PoseStamp() : 0;
    if (!parentKnown_ || parent != parentSeen_.object || parentStamp != parentSeen_.stamp) [[unlikely]] {
        ReadParent(parent, parentStamp);
    } else if (SameBits(p, pushed_.body) && SameBits(angle, pushed_.bodyAngle) &&
               g->LocalStamp() == pushed_.localStamp) {
        // The pose comes from the body and the parent alone: when neither moved and nothing
        // wrote the transform since, writing would change nothing.
        syncStamp_ = g->PoseStamp();
        return;
    }
    const float deg = angle * Rad2Deg;
    Vec2 position = p;
    float rotation;
    if (parent) {
        const float pr = parentSeen_.rotation;
        position = pushed_.parentInverse.Apply(p);
        rotation = Wrap180(parentSeen_.mirrored ? pr - deg : deg - pr);
    } else {
        rotation = Wrap180(deg);
    }
    // A write of the same bits is skipped, so the transform holds these values either way.
    syncStamp_ = g->SetLocalPositionAndRotationStamp(position, rotation);
    pushed_.body = p;
    pushed_.bodyAngle = angle;
    pushed_.localStamp = g->LocalStamp();
    syncPosition_ = position;
    syncRotation_ = rotation;
    syncComparable_ = parentSeen_.comparable && SelfEqual(position) && SelfEqual(rotation);
}

bool Rigidbody2D::PushPosesToTransforms(const std::vector<Rigidbody2D*>& order) {
    bool passable = true;
    for (Rigidbody2D* b : order) {
        b->PushPoseToTransform();
        passable &= b->syncComparable_;
    }
    return passable;
}

int Rigidbody2D::Depth() const {
    int d = 0;
    for (const GameObject* g = gameObject()->Parent(); g; g = g->Parent()) ++d;
    return d;
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic || (world_ && world_->Locked())) return;
    if (autoMass_) {
        body_->ResetMassData();
        return;
    }
    // A fixed mass keeps the centre and the shape of the inertia the shapes give.
    float mass = std::max(mass_, MinimumMass);
    float m0 = 0, i0 = 0;
    b2Vec2 c0(0, 0);
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0) continue;
        b2MassData md;
        f->GetMassData(&md);
        m0 += md.mass;
        c0 += md.mass * md.center;
        i0 += md.I;
    }
    b2MassData out;
    out.mass = mass;
    if (m0 > 0) {
        b2Vec2 c = (1.f / m0) * c0;
        float centroidI = i0 - m0 * b2Dot(c, c);
        out.center = c;
        out.I = centroidI * (mass / m0) + mass * b2Dot(c, c);
    } else {
        out.center.SetZero();
        out.I = 0.5f * mass * BareInertiaRadius * BareInertiaRadius;
    }
    body_->SetMassData(&out);
}

void Rigidbody2D::Teardown() {
    inert_ = true;  // a body torn down is gone for good
    if (!world_) return;
    PhysicsWorld* w = world_;
    if (body_) {
        // Joints learn that their body went; shapes on it come off (and find another body).
        auto joints = joints_;
        for (Joint2D* j : joints) j->OnBodyRemoved();
        auto colliders = colliders_;
        for (Collider2D* c : colliders) c->OnBodyRemoved();
        WakeTouching(body_);
        w->World().DestroyBody(body_);
        body_ = nullptr;
    }
    inWorld_ = false;
    joints_.clear();
    colliders_.clear();
    w->Remove(this);
    world_ = nullptr;
}

void Rigidbody2D::Forget() {
    if (body_) {
        velocity_ = FromB2(body_->GetLinearVelocity());
        angularVelocity_ = body_->GetAngularVelocity() * Rad2Deg;
    }
    body_ = nullptr;
    world_ = nullptr;
    registryIndex_ = -1;
    inWorld_ = false;
    joints_.clear();
    colliders_.clear();
}

// ---------------------------------------------------------------- settings
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    if (world_) world_->MembershipChanged();
    if (body_ && !world_->Locked()) {
        body_->SetType(BodyTypeToB2(type));
        ApplyMass();
    }
}
void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    GameObject::LifeChanged();
    UpdateInWorld();
}
float Rigidbody2D::Mass() const {
    if (body_ && type_ == RigidbodyType2D::Dynamic) return body_->GetMass();
    return autoMass_ ? 0.f : std::max(mass_, MinimumMass);
}
void Rigidbody2D::SetMass(float kg) {
    mass_ = std::max(kg, MinimumMass);
    ApplyMass();
}
void Rigidbody2D::SetUseAutoMass(bool on) {
    autoMass_ = on;
    ApplyMass();
}
float Rigidbody2D::Inertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}
Vec2 Rigidbody2D::WorldCenterOfMass() const { return inWorld_ ? FromB2(body_->GetWorldCenter()) : Position(); }
void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}
void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(drag, 0.f);
    if (body_) body_->SetLinearDamping(drag_);
}
void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}
void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_ && !world_->Locked()) {
        body_->SetFixedRotation(on);
        ApplyMass();
    }
}
void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    detection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}
void Rigidbody2D::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
}
bool Rigidbody2D::IsAwake() const { return inWorld_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

// ---------------------------------------------------------------- pose and motion
Vec2 Rigidbody2D::Position() const {
    if (inWorld_) return FromB2(body_->GetPosition());
    return gameObject() ? gameObject()->Position() : Vec2{};
}
float Rigidbody2D::Rotation() const {
    if (inWorld_) return body_->GetAngle() * Rad2Deg;
    return gameObject() ? gameObject()->Rotation() : 0.f;
}
void Rigidbody2D::SetPosition(Vec2 world) {
    if (!gameObject()) return;
    gameObject()->SetPosition(world);
    if (body_ && !world_->Locked()) {
        body_->SetTransform(ToB2(world), body_->GetAngle());
        WakeTouching(body_);
        RememberSync();
    }
}
void Rigidbody2D::SetRotation(float degrees) {
    if (!gameObject()) return;
    gameObject()->SetRotation(degrees);
    if (body_ && !world_->Locked()) {
        body_->SetTransform(body_->GetPosition(), UnwrapNear(degrees * Deg2Rad, body_->GetAngle()));
        WakeTouching(body_);
        RememberSync();
    }
}
void Rigidbody2D::MovePosition(Vec2 world) {
    moveTarget_ = world;
    moveRequested_ = true;
    if (world_) world_->MoveRequested();
}
void Rigidbody2D::MoveRotation(float degrees) {
    rotateTarget_ = degrees;
    rotateRequested_ = true;
    if (world_) world_->MoveRequested();
}

Vec2 Rigidbody2D::Velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }
void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
}
float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * Rad2Deg : angularVelocity_; }
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}
Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    return inWorld_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : velocity_;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!inWorld_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}
void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
    if (!inWorld_) return;
    AddForce(FromB2(b2Mul(body_->GetTransform().q, ToB2(force))), mode);
}
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!inWorld_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!inWorld_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

}  // namespace Engine
