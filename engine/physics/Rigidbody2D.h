// Rigidbody2D: a body of the physics world, carried by a scene object.
//
// Rules of the model:
// - Units are metres (one grid cell), kilograms and seconds; angles are degrees,
//   counter-clockwise; angular velocities degrees per second; torques N·m.
// - The body's pose is its object's world position and world rotation. Scale never reaches
//   the body: it shapes the colliders, and a negative world scale mirrors them.
// - "Simulated" off takes the body, its colliders and its joints out of the world without
//   forgetting them (velocity, joints and ignored pairs are kept). Switching it on again, or
//   activating the object, takes the pose from the transform. While simulated, every physics
//   step writes the pose of a dynamic or kinematic body back into its transform, and a
//   transform that code moved between steps moves the body (a teleport).
// - An object that is deactivated, or marked for destruction, leaves the simulation at the
//   next physics step at the latest.
// - Forces added between steps act during the next step and are then cleared; impulses change
//   the velocity at once. Both are ignored while the body is not simulated.
// - One Rigidbody2D per object: a second one is ignored with an error.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

class b2Body;

namespace Engine {

class Collider2D;
class Joint2D;
class ConstantForce2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
// Continuous keeps a fast body from tunnelling through other moving bodies (a bullet).
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool on);
    // True while the body takes part in the world: simulated, active, enabled, not destroyed.
    bool InSimulation() const { return inWorld_; }

    // Mass, kg. With auto mass the colliders' density × area decides it; otherwise it is this
    // value (default 1), spread the way the colliders' shapes spread it.
    float Mass() const;
    void SetMass(float kg);
    bool UseAutoMass() const { return autoMass_; }
    void SetUseAutoMass(bool on);
    // Rotational inertia about the centre of mass, kg·m².
    float Inertia() const;
    Vec2 WorldCenterOfMass() const;

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Linear and angular damping, 1/s.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    CollisionDetectionMode2D CollisionDetection() const { return detection_; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);
    bool SleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);
    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // The body's world pose (the transform's while not simulated).
    Vec2 Position() const;
    float Rotation() const;
    // Teleports body and transform at once.
    void SetPosition(Vec2 world);
    void SetRotation(float degrees);
    // Moves the body to the target during the next step through velocity, so that it pushes
    // what it meets; its own velocity is restored after that step.
    void MovePosition(Vec2 world);
    void MoveRotation(float degrees);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 metresPerSecond);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    // Force in N, or impulse in N·s, through the centre of mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // The same in the body's own axes (rotation only; mirroring does not turn it round).
    void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Torque in N·m, or angular impulse in N·m·s.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    int AttachedColliderCount() const { return static_cast<int>(colliders_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class Joint2D;
    friend class ConstantForce2D;

    b2Body* EnsureBody();
    bool WantsWorld() const;
    void UpdateInWorld();
    void PullPoseFromTransform();
    void RememberSync();
    void PreStep(float dt, bool settled, bool quiet);
    void PostStep() {
        if (moveRequested_ || rotateRequested_) RestoreVelocities();
    }
    void RestoreVelocities();
    inline void PushPoseToTransform();  // defined, and used, in Rigidbody2D.cpp only
    // Every body of order (parents before children) writes its pose back; true when each one
    // was left where a quiet step may pass over it (no NaN in what it was synced from).
    static bool PushPosesToTransforms(const std::vector<Rigidbody2D*>& order);
    void ReadParent(const GameObject* parent, std::uint64_t stamp);
    void ApplyMass();
    void ReattachCollidersBelow();
    void Teardown();
    void Forget();
    int Depth() const;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    bool autoMass_ = false;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    bool sleepingAllowed_ = true;
    Vec2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    int registryIndex_ = -1;
    bool inWorld_ = false;
    bool inert_ = false;  // a second body on the object

    // What the last sync saw, to notice a transform moved by code.
    Affine2D syncParent_;
    Vec2 syncPosition_;
    float syncRotation_ = 0;
    std::uint64_t syncStamp_ = 0;  // the object's pose stamp then
    bool syncComparable_ = false;  // every value above equals itself (no NaN)

    bool moveRequested_ = false, rotateRequested_ = false;
    Vec2 moveTarget_;
    float rotateTarget_ = 0;  // radians
    Vec2 savedVelocity_;
    float savedAngularVelocity_ = 0;
    int depth_ = 0;

    // What the last pose written back was made from, and the transform's stamp after it.
    struct PushedPose {
        Vec2 body;
        float bodyAngle = 0;
        std::uint64_t localStamp = 0;  // 0 until the first write: no object's stamp is 0
        Affine2D parentInverse;        // the inverse of parentSeen_.world, kept
        bool hasInverse = false;
    };
    PushedPose pushed_;
    // The parent's world pose as last read, and its stamp then.
    struct ParentPose {
        const GameObject* object = nullptr;
        std::uint64_t stamp = 0;
        Affine2D world;
        float rotation = 0;
        bool mirrored = false;
        bool comparable = false;  // equal to itself (no NaN)
    };
    ParentPose parentSeen_;
    bool parentKnown_ = false;
    bool inWriteOrder_ = false;  // dynamic or kinematic and in the world: its pose is written back

    std::vector<Joint2D*> joints_;        // joints on or connected to this body
    std::vector<Collider2D*> colliders_;  // colliders whose shapes sit on this body
};

}  // namespace Engine
