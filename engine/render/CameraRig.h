// The camera rig: virtual cameras that a CameraBrain on the real camera chooses between.
//
// - VirtualCamera: a wanted view (position, orthographic size). It stays where its object
//   is, follows an object, or frames a TargetGroup so every member (a circle of its radius)
//   fits inside groupFramingSize of the view; moves are damped. The live one is the enabled
//   camera of highest priority (the most recently enabled among equals).
// - CameraBrain: each frame updates every enabled virtual camera, takes the live one's view
//   and, when the live camera changes, blends from the previous view over blendTime
//   (eased in and out).
// - TargetGroup: members with weight and radius; members whose objects are destroyed drop
//   out by themselves. Members of weight 0 are ignored.
// - CameraNoise: beside a virtual camera, shakes its view by smooth noise scaled by
//   amplitudeGain (0 = still) and sped up by frequencyGain.
// All of it runs on game time, so the view stands still while the game is paused.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class TargetGroup : public Component {
public:
    struct Target {
        Ref<GameObject> object;
        float weight = 1;
        float radius = 1;
    };
    enum class PositionMode { GroupCenter, GroupAverage };
    PositionMode positionMode = PositionMode::GroupCenter;

    void AddMember(GameObject* object, float weight, float radius);
    void RemoveMember(GameObject* object);
    int FindMember(const GameObject* object) const;
    const std::vector<Target>& Targets();
    // No live member of positive weight.
    bool IsEmpty() const;
    // World box around every live member's circle; empty when IsEmpty.
    Rect Bounds() const;
    // Centre of the box (GroupCenter) or weighted mean of the positions (GroupAverage).
    Vec2 Center() const;

    void LateUpdate() override;

private:
    void Prune();
    std::vector<Target> targets_;
};

class CameraNoise : public Component {
public:
    float amplitudeGain = 1;
    float frequencyGain = 1;
    Vec2 positionAmplitude{0.25f, 0.25f};  // world units at gain 1
    float rotationAmplitude = 1.5f;        // degrees at gain 1
    float frequency = 12;                  // cycles per second at gain 1

    // Advances the noise by dt seconds of game time.
    void Advance(float dt);
    Vec2 PositionOffset() const;
    float RotationOffset() const;

private:
    double phase_ = 0;
};

class VirtualCamera : public Component {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    int priority = 10;
    Ref<GameObject> follow;
    Ref<TargetGroup> followGroup;
    Vec2 followOffset{0, 0};
    float orthographicSize = 5;
    float damping = 0.4f;           // seconds; 0 snaps
    float groupFramingSize = 0.8f;  // the group's box fills this part of the view
    float minOrthographicSize = 1;
    float maxOrthographicSize = 100;

    struct State {
        Vec2 position;
        float orthographicSize = 5;
        float rotation = 0;
    };
    // The view wanted now, noise included.
    State CurrentState() const;
    // Moves the view towards its target; aspect is the real camera's width / height.
    void UpdateState(float dt, float aspect);
    // Forgets the damped state: the next update snaps to the target.
    void Snap() { hasState_ = false; }
    std::uint64_t ActivationStamp() const { return stamp_; }

    void OnEnable() override;
    static const std::vector<VirtualCamera*>& All();

private:
    State Target(float aspect) const;
    State state_;
    bool hasState_ = false;
    std::uint64_t stamp_ = 0;
};

class CameraBrain : public Component {
public:
    float blendTime = 0.5f;

    VirtualCamera* ActiveCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    // Chooses, updates and applies the view; runs every frame.
    void LateUpdate() override;
    // The live camera by priority among the enabled virtual cameras.
    static VirtualCamera* ChooseLive();

private:
    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_;
    VirtualCamera::State fromState_;
    VirtualCamera::State output_;
    bool blending_ = false;
    float blendElapsed_ = 0;
};

}  // namespace Engine
