// Joints between two bodies: FixedJoint2D (weld), WheelJoint2D (axle with suspension and
// motor), HingeJoint2D (revolute, with motor and limits) and RelativeJoint2D (holds a linear
// and angular offset with a limited force and torque). All derive from Joint2D; the wheel and
// the hinge share MotorizedJoint2D.
//
// Rules of the model:
// - A joint sits on an object with a Rigidbody2D (body A) and joins it to its connected body
//   (body B), or to a fixed point of the world when no connected body was given.
// - The joint is made when its object becomes active (and again after a structural change),
//   from the poses of the transforms at that moment: anchors, reference angles and offsets
//   are measured then. Deactivating or disabling the joint removes it from the world.
// - Anchors are points in the local space of the objects (scale and mirroring apply). Angles,
//   motor speeds, limits and offsets are measured counter-clockwise in the world and are NOT
//   turned round by a negative scale: code that wants a mirrored car to spin the other way
//   flips the sign itself.
// - A positive motor speed turns body B counter-clockwise relative to body A: a wheel turning
//   counter-clockwise rolls towards -X (left).
// - Bodies joined by a joint do not touch each other unless EnableCollision is set.
// - A joint ends by itself when its reaction force or torque in a step exceeds its break force
//   or torque, or when either body is destroyed: IsBroken() turns true at once, no joint is
//   left in the world, EventOnJointBreak is raised after the next physics step, and then the
//   break action applies (by default the component is destroyed). A broken joint is not
//   remade, except by SetConnectedBody.
#pragma once
#include <limits>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

class b2Joint;

namespace Engine {

class Rigidbody2D;
class PhysicsWorld;
struct JointBuild;

enum class JointBreakAction2D { Destroy, Disable, Keep };
enum class JointBreakReason2D { None, Force, Torque, BodyRemoved };

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // N·m
};

// The spring acts between the wheel and the body it hangs on, and its frequency is measured on
// those two masses alone: a wheel on a light hub welded into a heavy car needs a high frequency
// (some 15 Hz for a 1 kg wheel on a 2 kg hub under a 100 kg car) to carry the car.
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2;  // Hz; 0 locks the axle (no suspension travel)
    float angle = 90;     // world direction of the suspension travel when the joint is made, degrees
};

struct JointAngleLimits2D {
    float min = 0;  // degrees, relative to the reference angle
    float max = 359;
};

class Joint2D : public Component {
public:
    ~Joint2D() override;

    // Body A: the Rigidbody2D on this joint's object.
    Rigidbody2D* AttachedRigidbody() const;
    Rigidbody2D* ConnectedBody() const { return connected_.Get(); }
    // Body B; nullptr joins body A to the world. Setting it clears a broken state.
    void SetConnectedBody(Rigidbody2D* body);
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // Thresholds in N and N·m; infinity (the default) never breaks.
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);
    float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres);
    JointBreakAction2D BreakAction() const { return breakAction_; }
    void SetBreakAction(JointBreakAction2D action) { breakAction_ = action; }

    bool IsBroken() const { return broken_; }
    JointBreakReason2D BreakReason() const { return breakReason_; }
    // True while the joint exists in the world.
    bool IsConnected() const { return joint_ != nullptr; }
    // What the joint applied to body B in the last step, N and N·m.
    Vec2 ReactionForce() const;
    float ReactionTorque() const;

    // Raised once when the joint breaks (see the rules above), before the break action.
    Event<Joint2D*> EventOnJointBreak;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Joint2D();
    // Creates the Box2D joint from the poses in build. Derived classes fill their definition.
    virtual b2Joint* CreateJoint(JointBuild& build) = 0;
    // Called before every step while the joint exists and has springs (they follow the bodies'
    // masses).
    virtual void RefreshSprings() {}
    // Whether RefreshSprings has anything to keep up: set by the kinds whose springs can be on.
    bool hasSprings_ = false;
    // Remakes the joint after a structural change (anchors, bodies, suspension ...).
    void Remake();
    b2Joint* joint_ = nullptr;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    // Bumped whenever any joint's break limits are set.
    static inline std::uint64_t limitsVersion_ = 0;
    bool Live() const;
    void Build();
    void Teardown();
    void Break(JointBreakReason2D reason);
    void OnBodyRemoved();
    void DeliverBreak();
    void PreStep(bool settled);
    void CheckBreak(float invDt);
    void Forget();
    void Register();

    Ref<Rigidbody2D> connected_;
    bool connectedSet_ = false;  // a body was given: its loss breaks the joint
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    JointBreakAction2D breakAction_ = JointBreakAction2D::Destroy;
    bool broken_ = false;
    JointBreakReason2D breakReason_ = JointBreakReason2D::None;
    bool warnedNoBody_ = false;

    PhysicsWorld* world_ = nullptr;
    int registryIndex_ = -1;
    Rigidbody2D* bodyA_ = nullptr;
    Rigidbody2D* bodyB_ = nullptr;  // null when joined to the world
};

// A joint with an anchor point on each body.
class AnchoredJoint2D : public Joint2D {
public:
    // Anchor on body A, in this object's local space.
    Vec2 Anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);
    // Anchor on body B, in its object's local space (world space when joined to the world).
    // While auto-configured it is measured when the joint is made, to meet Anchor.
    Vec2 ConnectedAnchor() const { return connectedAnchor_; }
    // Setting it turns auto-configuration off.
    void SetConnectedAnchor(Vec2 local);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);

protected:
    // The anchors in each body's own space, measured from the poses in build.
    struct BodyAnchors {
        Vec2 a, b;
    };
    BodyAnchors MeasureAnchors(const JointBuild& build);
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
};

// Welds body B to body A in the relative pose they had when the joint was made.
class FixedJoint2D final : public AnchoredJoint2D {
public:
    // 0 (the default) is rigid; above 0 the angle springs at that frequency, Hz.
    float Frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float DampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    // Body B's angle minus body A's when the joint was made, degrees.
    float ReferenceAngle() const { return referenceAngle_; }

protected:
    b2Joint* CreateJoint(JointBuild& build) override;
    void RefreshSprings() override;

private:
    void ApplySprings();
    float frequency_ = 0;
    float dampingRatio_ = 0;
    float referenceAngle_ = 0;
};

// An anchored joint whose motor turns body B relative to body A.
class MotorizedJoint2D : public AnchoredJoint2D {
public:
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor2D Motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    // Changes the speed and keeps the maximum torque.
    void SetMotorSpeed(float degreesPerSecond);

protected:
    explicit MotorizedJoint2D(bool useMotor) : useMotor_(useMotor) {}
    // Hands UseMotor and Motor to the joint in the world.
    virtual void ApplyMotor() = 0;
    bool useMotor_;
    JointMotor2D motor_;
};

// Body B (the wheel) turns freely on an axle of body A and travels along the suspension.
class WheelJoint2D final : public MotorizedJoint2D {
public:
    WheelJoint2D() : MotorizedJoint2D(true) { hasSprings_ = suspension_.frequency > 0; }
    JointSuspension2D Suspension() const { return suspension_; }
    void SetSuspension(JointSuspension2D suspension);
    // Body B's angular speed relative to body A, degrees per second.
    float JointSpeed() const;
    // Suspension travel, metres.
    float JointTranslation() const;

protected:
    b2Joint* CreateJoint(JointBuild& build) override;
    void RefreshSprings() override;
    void ApplyMotor() override;

private:
    JointSuspension2D suspension_;
    // The spring worked out last and what from: the same masses and suspension give it again.
    struct SpringInputs {
        float massA = -1, massB = -1, frequency = 0, dampingRatio = 0, stiffness = 0, damping = 0;
    };
    SpringInputs springs_;
};

// Body B turns about the anchor; optionally driven by a motor and held within limits.
class HingeJoint2D final : public MotorizedJoint2D {
public:
    HingeJoint2D() : MotorizedJoint2D(false) {}
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointAngleLimits2D Limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);
    // Body B's angle minus body A's minus the reference angle, degrees.
    float JointAngle() const;
    float JointSpeed() const;
    float ReferenceAngle() const { return referenceAngle_; }

protected:
    b2Joint* CreateJoint(JointBuild& build) override;
    void ApplyMotor() override;

private:
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    float referenceAngle_ = 0;
};

// Drives body B towards a linear offset (in body A's axes) and an angular offset from body A,
// with at most MaxForce and MaxTorque.
class RelativeJoint2D final : public Joint2D {
public:
    float MaxForce() const { return maxForce_; }
    void SetMaxForce(float newtons);
    float MaxTorque() const { return maxTorque_; }
    void SetMaxTorque(float newtonMetres);
    // How much of the remaining error is corrected each step, 0 to 1 (default 0.3).
    float CorrectionScale() const { return correctionScale_; }
    void SetCorrectionScale(float scale);
    // While on (the default) both offsets are measured when the joint is made.
    bool AutoConfigureOffset() const { return autoConfigureOffset_; }
    void SetAutoConfigureOffset(bool on);
    // Body B's position relative to body A in body A's axes, metres; setting it turns
    // auto-configuration off.
    Vec2 LinearOffset() const { return linearOffset_; }
    void SetLinearOffset(Vec2 offset);
    // Body B's angle minus body A's, degrees; setting it turns auto-configuration off.
    float AngularOffset() const { return angularOffset_; }
    void SetAngularOffset(float degrees);

protected:
    b2Joint* CreateJoint(JointBuild& build) override;

private:
    float maxForce_ = 10000;
    float maxTorque_ = 10000;
    float correctionScale_ = 0.3f;
    bool autoConfigureOffset_ = true;
    Vec2 linearOffset_;
    float angularOffset_ = 0;
};

}  // namespace Engine
