/*
 * Ties each joint component to a Box2D joint that exists only while the component is live and
 * unbroken. Build measures the transforms into a JointBuild, the derived CreateJoint fills the
 * Box2D definition from it, and Teardown undoes the result. PreStep makes, drops or refreshes the
 * joint, CheckBreak compares its reaction with the limits, and a break is queued with the world
 * for DeliverBreak. Setters for structure go through Remake, while motor, limit and offset setters
 * write to the existing joint. A null joint_ means there is nothing in Box2D to touch, so it is
 * checked before such writes.
 */
#include "engine/physics/Joint2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

// ---------------------------------------------------------------- base
Joint2D::Joint2D() = default;

Joint2D::~Joint2D() {
    // Goes before Remove because it reaches the Box2D world through world_.
    Teardown();
    if (world_) world_->Remove(this);
}

void Joint2D::Register() {
    // The check lets both OnEnable and Build ask for registration without adding the joint twice.
    if (!world_) PhysicsWorld::Acquire().Add(this);
}
void Joint2D::OnEnable() {
    Register();
    Build();
}
void Joint2D::OnDisable() { Teardown(); }
void Joint2D::OnDestroy() {
    Teardown();
    if (world_) world_->Remove(this);
}

bool Joint2D::Live() const { return gameObject() && IsActiveAndEnabled() && !gameObject()->IsDestroyed(); }

Rigidbody2D* Joint2D::AttachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

void Joint2D::Build() {
    // These guards let callers ask at any time. The later returns that leave the joint unmade and
    // unbroken are retried by PreStep.
    if (joint_ || broken_ || !Live()) return;
    Register();
    if (world_->Locked()) return;  // made before the next step
    Rigidbody2D* a = AttachedRigidbody();
    if (!a) {
        // PreStep retries Build, so without the flag this error would be logged before every step.
        // The self-connection error shares the flag, and SetConnectedBody clears it.
        if (!warnedNoBody_) Log::Error("A joint needs a Rigidbody2D on its own object", this);
        warnedNoBody_ = true;
        return;
    }
    Rigidbody2D* b = connected_.Get();
    // connectedSet_ tells a lost body from one that was never given; otherwise losing body B would
    // pin body A to the ground.
    if (connectedSet_ && !b) {
        Break(JointBreakReason2D::BodyRemoved);
        return;
    }
    if (b == a) {
        if (!warnedNoBody_) Log::Error("A joint can't connect a body to itself", this);
        warnedNoBody_ = true;
        return;
    }
    b2Body* ba = a->EnsureBody();
    b2Body* bb = b ? b->EnsureBody() : world_->Ground();
    if (!ba || !bb) return;

    // Measured from the transforms, which are where code put the bodies; angles keep the
    // bodies' own count of turns.
    JointBuild build;
    build.world = &world_->World();
    build.bodyA = ba;
    build.bodyB = bb;
    build.poseA = {a->gameObject()->Position(), UnwrapNear(a->gameObject()->Rotation() * Deg2Rad, ba->GetAngle())};
    build.objectA = a->gameObject()->LocalToWorld();
    if (b) {
        build.poseB = {b->gameObject()->Position(), UnwrapNear(b->gameObject()->Rotation() * Deg2Rad, bb->GetAngle())};
        build.objectB = b->gameObject()->LocalToWorld();
    } else {
        build.toGround = true;
    }
    b2Joint* j = CreateJoint(build);
    if (!j) return;
    // Leads from the Box2D joint back to this component.
    j->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = j;
    PhysicsWorld::JointsChanged();
    // Records the bodies actually joined. SetConnectedBody changes connected_ before the old joint
    // is torn down, and Teardown must still find the lists that hold this joint.
    bodyA_ = a;
    bodyB_ = b;
    a->joints_.push_back(this);
    if (b) b->joints_.push_back(this);
}

void Joint2D::Teardown() {
    if (!joint_) return;
    if (world_ && !world_->Locked()) world_->World().DestroyJoint(joint_);
    joint_ = nullptr;
    PhysicsWorld::JointsChanged();
    if (bodyA_) std::erase(bodyA_->joints_, this);
    if (bodyB_) std::erase(bodyB_->joints_, this);
    bodyA_ = bodyB_ = nullptr;
}

// On a broken or inactive joint Build returns at once, so changed settings wait for the next time
// the joint is made.
void Joint2D::Remake() {
    Teardown();
    Build();
}

void Joint2D::Break(JointBreakReason2D reason) {
    Teardown();
    // The first reason stands and the break is queued once, even if a second cause follows before
    // delivery.
    if (broken_) return;
    broken_ = true;
    breakReason_ = reason;
    if (world_) world_->QueueBreak(this);
}

void Joint2D::OnBodyRemoved() { Break(JointBreakReason2D::BodyRemoved); }

void Joint2D::DeliverBreak() {
    Ref<Joint2D> self(this);
    // A handler may free this joint and its event with it; the event copes, and so do we.
    EventOnJointBreak.Invoke(this);
    if (!self) return;
    // Read after the handlers ran, so a handler can still choose the action through
    // SetBreakAction.
    switch (breakAction_) {
        case JointBreakAction2D::Destroy:
            GameObject::Destroy(this);
            break;
        case JointBreakAction2D::Disable:
            SetEnabled(false);
            break;
        case JointBreakAction2D::Keep:
            break;
    }
}

void Joint2D::PreStep(bool settled) {
    // A joint is made only while live; with nothing enabled, disabled or destroyed since the
    // last step it still is.
    if (settled && joint_) {
        RefreshSprings();
        return;
    }
    bool live = Live();
    if (joint_) {
        if (!live)
            Teardown();
        else
            RefreshSprings();
        return;
    }
    // Also catches up on joints whose Build was put off by a locked world or a missing body.
    if (live && !broken_) Build();
}

void Joint2D::CheckBreak(float invDt) {
    // With both limits infinite nothing can break, so the reactions need not be worked out.
    if (!joint_ || (std::isinf(breakForce_) && std::isinf(breakTorque_))) return;
    // Box2D keeps impulses, and invDt turns them into forces: 2 N·s at 60 steps a second is 120 N.
    // A reaction equal to the limit holds, and when both limits are exceeded the reason is Force.
    if (joint_->GetReactionForce(invDt).Length() > breakForce_)
        Break(JointBreakReason2D::Force);
    else if (std::fabs(joint_->GetReactionTorque(invDt)) > breakTorque_)
        Break(JointBreakReason2D::Torque);
}

// Only drops pointers: unlike Teardown it neither destroys the Box2D joint nor takes this out of
// the bodies' lists.
void Joint2D::Forget() {
    joint_ = nullptr;
    PhysicsWorld::JointsChanged();
    bodyA_ = bodyB_ = nullptr;
    world_ = nullptr;
    registryIndex_ = -1;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    connectedSet_ = body != nullptr;
    // Must be cleared before Remake, since Build refuses a broken joint.
    broken_ = false;
    breakReason_ = JointBreakReason2D::None;
    warnedNoBody_ = false;
    Remake();
}
void Joint2D::SetEnableCollision(bool on) {
    // Box2D takes this setting only when a joint is created, hence the remake; an unchanged value
    // returns early so that automatic anchors are not measured afresh.
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    Remake();
}
void Joint2D::SetBreakForce(float newtons) {
    // Negative limits become 0, at which any reaction force breaks the joint.
    breakForce_ = std::max(newtons, 0.f);
    ++limitsVersion_;
}
void Joint2D::SetBreakTorque(float newtonMetres) {
    breakTorque_ = std::max(newtonMetres, 0.f);
    ++limitsVersion_;
}

Vec2 Joint2D::ReactionForce() const {
    // Uses the rate of the last step because the stored impulses come from that step.
    return joint_ && world_ ? FromB2(joint_->GetReactionForce(world_->LastInvDt())) : Vec2{};
}
float Joint2D::ReactionTorque() const {
    return joint_ && world_ ? joint_->GetReactionTorque(world_->LastInvDt()) : 0.f;
}

// ---------------------------------------------------------------- anchored
AnchoredJoint2D::BodyAnchors AnchoredJoint2D::MeasureAnchors(const JointBuild& build) {
    // The object's matrix includes scale and the body pose does not. At position (10, 0),
    // unrotated, with scale 2, anchor (1, 0) is world (12, 0) and body anchor (2, 0).
    Vec2 world = build.objectA.Apply(anchor_);
    BodyAnchors out;
    out.a = build.poseA.ToLocal(world);
    if (autoConfigure_) {
        out.b = build.poseB.ToLocal(world);
        // Written back so that ConnectedAnchor reports the measured point, and turning
        // auto-configuration off keeps it.
        connectedAnchor_ = build.toGround ? world : build.objectB.Inverse().Apply(world);
    } else {
        Vec2 wb = build.toGround ? connectedAnchor_ : build.objectB.Apply(connectedAnchor_);
        out.b = build.poseB.ToLocal(wb);
    }
    return out;
}
void AnchoredJoint2D::SetAnchor(Vec2 local) {
    anchor_ = local;
    Remake();
}
void AnchoredJoint2D::SetConnectedAnchor(Vec2 local) {
    connectedAnchor_ = local;
    // Must precede Remake, or MeasureAnchors would overwrite the point just given.
    autoConfigure_ = false;
    Remake();
}
void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Remake();
}

// ---------------------------------------------------------------- motorised
namespace {
// What every anchored definition takes alike: the bodies, their anchors, whether they touch.
template <class Def, class Anchors>
void FillAnchored(Def& d, const JointBuild& build, const Anchors& anchors, bool collideConnected) {
    d.bodyA = build.bodyA;
    d.bodyB = build.bodyB;
    d.localAnchorA = ToB2(anchors.a);
    d.localAnchorB = ToB2(anchors.b);
    d.collideConnected = collideConnected;
}

// Box2D's wheel and revolute joints name their motor calls alike but share no base.
template <class B2Joint>
void ApplyMotorTo(B2Joint* joint, bool use, const JointMotor2D& motor) {
    joint->EnableMotor(use);
    joint->SetMotorSpeed(motor.motorSpeed * Deg2Rad);
    joint->SetMaxMotorTorque(motor.maxMotorTorque);
}
}  // namespace

void MotorizedJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    // Without a joint the stored value is enough, as CreateJoint reads it later.
    if (joint_) ApplyMotor();
}
void MotorizedJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    if (joint_) ApplyMotor();
}
void MotorizedJoint2D::SetMotorSpeed(float degreesPerSecond) {
    // Starts from the current motor so that the maximum torque survives.
    JointMotor2D m = motor_;
    m.motorSpeed = degreesPerSecond;
    SetMotor(m);
}

// ---------------------------------------------------------------- fixed
b2Joint* FixedJoint2D::CreateJoint(JointBuild& build) {
    b2WeldJointDef d;
    FillAnchored(d, build, MeasureAnchors(build), EnableCollision());
    // Taking the present difference as the target means the weld starts without angular error: A
    // at 30 degrees and B at 75 give 45.
    d.referenceAngle = build.poseB.angle - build.poseA.angle;
    if (frequency_ > 0) b2AngularStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, d.bodyA, d.bodyB);
    referenceAngle_ = d.referenceAngle * Rad2Deg;
    return build.world->CreateJoint(&d);
}
void FixedJoint2D::ApplySprings() {
    auto* weld = static_cast<b2WeldJoint*>(joint_);
    // The zeros are written too when the frequency is 0, which makes a springy weld rigid again.
    float k = 0, c = 0;
    if (frequency_ > 0) b2AngularStiffness(k, c, frequency_, dampingRatio_, weld->GetBodyA(), weld->GetBodyB());
    weld->SetStiffness(k);
    weld->SetDamping(c);
}
void FixedJoint2D::RefreshSprings() {
    // A rigid weld (the usual case) has no spring to keep up with the masses.
    if (frequency_ > 0) ApplySprings();
}
void FixedJoint2D::SetFrequency(float hertz) {
    frequency_ = std::max(hertz, 0.f);
    hasSprings_ = frequency_ > 0;
    PhysicsWorld::JointsChanged();
    // Calls ApplySprings directly because RefreshSprings skips frequency 0 and would leave the old
    // stiffness in place.
    if (joint_) ApplySprings();
}
void FixedJoint2D::SetDampingRatio(float ratio) {
    dampingRatio_ = std::max(ratio, 0.f);
    if (joint_) ApplySprings();
}

// ---------------------------------------------------------------- wheel
b2Joint* WheelJoint2D::CreateJoint(JointBuild& build) {
    b2WheelJointDef d;
    FillAnchored(d, build, MeasureAnchors(build), EnableCollision());
    // The world direction is stored in body A's axes and turns with it from then on. An angle of
    // 90 is world (0, 1); if A is itself turned by 90 degrees, the local axis is (1, 0).
    d.localAxisA = ToB2(build.poseA.VectorToLocal(RotateDeg({1, 0}, suspension_.angle)));
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed * Deg2Rad;
    d.maxMotorTorque = motor_.maxMotorTorque;
    if (suspension_.frequency > 0) {
        b2LinearStiffness(d.stiffness, d.damping, suspension_.frequency, suspension_.dampingRatio, d.bodyA, d.bodyB);
    } else {
        // Without a spring Box2D lets the wheel slide freely along the axis; hold it instead.
        d.enableLimit = true;
        d.lowerTranslation = d.upperTranslation = 0;
    }
    return build.world->CreateJoint(&d);
}
void WheelJoint2D::RefreshSprings() {
    if (!(suspension_.frequency > 0)) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    // Stiffness and damping are read back from the joint, so a remade joint is compared by what it
    // really holds.
    const SpringInputs now{wheel->GetBodyA()->GetMass(), wheel->GetBodyB()->GetMass(), suspension_.frequency,
                           suspension_.dampingRatio,     wheel->GetStiffness(),        wheel->GetDamping()};
    // The remembered masses start at -1, which no body has, so the first call works the spring
    // out.
    if (std::memcmp(&now, &springs_, sizeof now) == 0) return;  // bits, so that -0 counts as a change
    float k = 0, c = 0;
    b2LinearStiffness(k, c, suspension_.frequency, suspension_.dampingRatio, wheel->GetBodyA(), wheel->GetBodyB());
    wheel->SetStiffness(k);
    wheel->SetDamping(c);
    springs_ = {now.massA, now.massB, now.frequency, now.dampingRatio, k, c};
}
void WheelJoint2D::ApplyMotor() { ApplyMotorTo(static_cast<b2WheelJoint*>(joint_), useMotor_, motor_); }
void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
    suspension_ = suspension;
    hasSprings_ = suspension_.frequency > 0;
    PhysicsWorld::JointsChanged();
    // The travel axis and the zero-travel limit are set only in CreateJoint, so changing the joint
    // in place would not be enough.
    Remake();
}
float WheelJoint2D::JointSpeed() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * Rad2Deg : 0.f;
}
float WheelJoint2D::JointTranslation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0.f;
}

// ---------------------------------------------------------------- hinge
b2Joint* HingeJoint2D::CreateJoint(JointBuild& build) {
    b2RevoluteJointDef d;
    FillAnchored(d, build, MeasureAnchors(build), EnableCollision());
    d.referenceAngle = build.poseB.angle - build.poseA.angle;
    d.enableLimit = useLimits_;
    // Box2D needs lower <= upper, so limits given as 45 and -45 are taken as -45 to 45.
    d.lowerAngle = std::min(limits_.min, limits_.max) * Deg2Rad;
    d.upperAngle = std::max(limits_.min, limits_.max) * Deg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed * Deg2Rad;
    d.maxMotorTorque = motor_.maxMotorTorque;
    referenceAngle_ = d.referenceAngle * Rad2Deg;
    return build.world->CreateJoint(&d);
}
void HingeJoint2D::ApplyMotor() { ApplyMotorTo(static_cast<b2RevoluteJoint*>(joint_), useMotor_, motor_); }
void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(on);
}
void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    if (joint_)
        static_cast<b2RevoluteJoint*>(joint_)->SetLimits(std::min(limits.min, limits.max) * Deg2Rad,
                                                         std::max(limits.min, limits.max) * Deg2Rad);
}
float HingeJoint2D::JointAngle() const {
    // Box2D has already subtracted the reference angle, so this reads 0 in the pose where the
    // joint was made.
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * Rad2Deg : 0.f;
}
float HingeJoint2D::JointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * Rad2Deg : 0.f;
}

// ---------------------------------------------------------------- relative
b2Joint* RelativeJoint2D::CreateJoint(JointBuild& build) {
    // Measuring replaces the stored offsets, so the joint starts with nothing to correct. With A
    // at (1, 0) turned by 90 degrees and B at (1, 2), the linear offset is (2, 0).
    if (autoConfigureOffset_) {
        linearOffset_ = build.poseA.ToLocal(build.poseB.p);
        angularOffset_ = (build.poseB.angle - build.poseA.angle) * Rad2Deg;
    }
    // Filled by hand because a motor joint has offsets instead of the anchors FillAnchored sets.
    b2MotorJointDef d;
    d.bodyA = build.bodyA;
    d.bodyB = build.bodyB;
    d.linearOffset = ToB2(linearOffset_);
    d.angularOffset = angularOffset_ * Deg2Rad;
    d.maxForce = maxForce_;
    d.maxTorque = maxTorque_;
    d.correctionFactor = std::clamp(correctionScale_, 0.f, 1.f);
    d.collideConnected = EnableCollision();
    return build.world->CreateJoint(&d);
}
void RelativeJoint2D::SetMaxForce(float newtons) {
    maxForce_ = std::max(newtons, 0.f);
    if (joint_) static_cast<b2MotorJoint*>(joint_)->SetMaxForce(maxForce_);
}
void RelativeJoint2D::SetMaxTorque(float newtonMetres) {
    maxTorque_ = std::max(newtonMetres, 0.f);
    if (joint_) static_cast<b2MotorJoint*>(joint_)->SetMaxTorque(maxTorque_);
}
void RelativeJoint2D::SetCorrectionScale(float scale) {
    correctionScale_ = std::clamp(scale, 0.f, 1.f);
    if (joint_) static_cast<b2MotorJoint*>(joint_)->SetCorrectionFactor(correctionScale_);
}
void RelativeJoint2D::SetAutoConfigureOffset(bool on) {
    autoConfigureOffset_ = on;
    // Turning it on measures afresh by remaking the joint; turning it off keeps the present
    // offsets, so the joint can stay.
    if (on) Remake();
}
void RelativeJoint2D::SetLinearOffset(Vec2 offset) {
    linearOffset_ = offset;
    // Keeps a later remake from measuring over the offset given here. The flag covers both
    // offsets, so the angular one stays at its last value too.
    autoConfigureOffset_ = false;
    if (joint_) static_cast<b2MotorJoint*>(joint_)->SetLinearOffset(ToB2(offset));
}
void RelativeJoint2D::SetAngularOffset(float degrees) {
    angularOffset_ = degrees;
    autoConfigureOffset_ = false;
    if (joint_) static_cast<b2MotorJoint*>(joint_)->SetAngularOffset(degrees * Deg2Rad);
}

}  // namespace Engine
