// Animator: small state machines of animations made in code. An AnimationClip is a set of
// tracks, each setting something on the animated object or a child (found by a "a/b" path)
// from the clip's time: scale, rotation, position, alpha, active, picture. States play
// clips; triggers move between states. Setting a trigger that no transition from the
// current state takes keeps it set until one does (or ResetTrigger). A clip that does not
// loop holds its last frame, or goes on to its state's `next` state when it has one.
// Disabling the animator freezes the pose; enabling it again starts the default state.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"

namespace Engine {

class Sprite;

class AnimationClip {
public:
    using Track = std::function<void(GameObject* root, float time)>;
    AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), length_(length), loop_(loop) {}

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loops() const { return loop_; }

    AnimationClip& AddTrack(Track track);
    // Tracks on the object at path ("" = the animated object itself).
    AnimationClip& UniformScale(std::string path, AnimationCurve curve);
    AnimationClip& Rotation(std::string path, AnimationCurve degrees);
    AnimationClip& LocalPosition(std::string path, AnimationCurve x, AnimationCurve y);
    // Alpha of the image, text or sprite renderer on that object.
    AnimationClip& Alpha(std::string path, AnimationCurve alpha);
    // Active while the curve is above 0.5.
    AnimationClip& Active(std::string path, AnimationCurve on);
    // Picture keys (time, sprite) for the image or sprite renderer on that object.
    AnimationClip& Pictures(std::string path, std::vector<std::pair<float, std::shared_ptr<Sprite>>> keys);

    void Sample(GameObject* root, float time) const;
    static GameObject* Find(GameObject* root, const std::string& path);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
};

class Animator : public Component {
public:
    float speed = 1;
    bool useUnscaledTime = false;

    void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, std::string next = "");
    void SetDefaultState(const std::string& name);
    // trigger moves to state `to` from state `from` ("" = from any state).
    void AddTransition(const std::string& trigger, const std::string& to, const std::string& from = "");

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return time_; }

    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::shared_ptr<AnimationClip> clip;
        std::string next;
    };
    struct Transition {
        std::string trigger, to, from;
    };
    void Enter(const std::string& state);
    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::vector<std::string> triggerOrder_;
    std::string default_, current_;
    float time_ = 0;
};

}  // namespace Engine
