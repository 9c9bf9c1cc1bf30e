/*
 * Samples clips onto a tree of objects and decides which clip runs. A clip is a list of closures
 * that look up their target by path on each sample and write a curve's value to it.
 * Animator::Update first spends pending triggers, then advances the time, samples the current clip
 * and may go on to the next state. Enter is the one way into a state: it resets the time and poses
 * the object at once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine {

// ---------------------------------------------------------------- clips
GameObject* AnimationClip::Find(GameObject* root, const std::string& path) {
    if (!root || path.empty()) return root;
    GameObject* g = root;
    std::stringstream ss(path);
    std::string part;
    // Goes down one level for each path part and takes the first live child of that name. A
    // missing part ends the walk with null, which the tracks treat as nothing to do.
    while (g && std::getline(ss, part, '/')) {
        GameObject* next = nullptr;
        for (GameObject* ch : g->Children())
            if (!ch->IsDestroyed() && ch->Name() == part) {
                next = ch;
                break;
            }
        g = next;
    }
    return g;
}

AnimationClip& AnimationClip::AddTrack(Track t) {
    // Tracks run in the order they were added, so when two write the same property the later one
    // wins.
    tracks_.push_back(std::move(t));
    return *this;
}
AnimationClip& AnimationClip::UniformScale(std::string path, AnimationCurve c) {
    // Path and curve are captured by value, so the track does not depend on the caller's
    // arguments. Looking the object up on each sample lets children be replaced while the clip
    // plays.
    return AddTrack([path, c](GameObject* root, float t) {
        if (GameObject* g = Find(root, path)) {
            float s = c.Evaluate(t);
            g->SetLocalScale({s, s});
        }
    });
}
AnimationClip& AnimationClip::Rotation(std::string path, AnimationCurve c) {
    return AddTrack([path, c](GameObject* root, float t) {
        if (GameObject* g = Find(root, path)) g->SetLocalRotation(c.Evaluate(t));
    });
}
AnimationClip& AnimationClip::LocalPosition(std::string path, AnimationCurve x, AnimationCurve y) {
    return AddTrack([path, x, y](GameObject* root, float t) {
        if (GameObject* g = Find(root, path)) g->SetLocalPosition({x.Evaluate(t), y.Evaluate(t)});
    });
}
AnimationClip& AnimationClip::Alpha(std::string path, AnimationCurve c) {
    return AddTrack([path, c](GameObject* root, float t) {
        GameObject* g = Find(root, path);
        if (!g) return;
        float a = c.Evaluate(t);
        // Only alpha is written; the object's red, green and blue stay as they are.
        if (auto* gr = g->GetComponent<Graphic>()) gr->color.a = a;
        if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->color.a = a;
    });
}
AnimationClip& AnimationClip::Active(std::string path, AnimationCurve c) {
    return AddTrack([path, c](GameObject* root, float t) {
        // The root is left out, because switching off the animated object would also stop the
        // animator that plays this track.
        if (GameObject* g = Find(root, path); g && g != root) g->SetActive(c.Evaluate(t) > 0.5f);
    });
}
AnimationClip& AnimationClip::Pictures(std::string path, std::vector<std::pair<float, std::shared_ptr<Sprite>>> keys) {
    // The loop below keeps the last key whose time has come, so it needs the keys sorted. With
    // keys at 0 and 0.5, time 0.3 shows the first picture and 0.5 the second; before the first key
    // its picture is used too.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return AddTrack([path, keys](GameObject* root, float t) {
        GameObject* g = Find(root, path);
        if (!g || keys.empty()) return;
        std::shared_ptr<Sprite> pic = keys.front().second;
        for (auto& k : keys)
            if (k.first <= t) pic = k.second;
        if (auto* im = g->GetComponent<Image>()) im->sprite = pic;
        if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->sprite = pic;
    });
}
void AnimationClip::Sample(GameObject* root, float time) const {
    for (auto& t : tracks_) t(root, time);
}

// ---------------------------------------------------------------- animator
void Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, std::string next) {
    states_[name] = {std::move(clip), std::move(next)};
    // The first state added is the default until SetDefaultState names another.
    if (default_.empty()) default_ = name;
}
void Animator::SetDefaultState(const std::string& name) { default_ = name; }
void Animator::AddTransition(const std::string& trigger, const std::string& to, const std::string& from) {
    transitions_.push_back({trigger, to, from});
}

void Animator::SetTrigger(const std::string& name) {
    // The set drops repeats, so a trigger set twice before it is taken moves only once. The vector
    // keeps the order; both must change together.
    if (triggers_.insert(name).second) triggerOrder_.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
    std::erase(triggerOrder_, name);
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0;
    auto it = states_.find(state);
    // Sampling at 0 here shows the new pose right away, without waiting for the next Update.
    if (it != states_.end() && it->second.clip) it->second.clip->Sample(gameObject(), 0);
}
void Animator::Play(const std::string& state) {
    if (states_.count(state)) Enter(state);
}

void Animator::OnEnable() {
    if (!default_.empty()) Enter(default_);
}

void Animator::Update() {
    // Triggers in the order they were set; each moves at most one step.
    for (std::size_t i = 0; i < triggerOrder_.size();) {
        // A copy, because the erase below removes the string from the vector.
        const std::string trig = triggerOrder_[i];
        auto tr = std::find_if(transitions_.begin(), transitions_.end(), [&](const Transition& t) {
            // The first match in the order of AddTransition wins. Transitions to a state that was
            // not added are passed over.
            return t.trigger == trig && (t.from.empty() || t.from == current_) && states_.count(t.to);
        });
        if (tr == transitions_.end()) {
            ++i;
            continue;
        }
        triggers_.erase(trig);
        triggerOrder_.erase(triggerOrder_.begin() + static_cast<long>(i));
        // i stays put, since the erase moved the next trigger into its place, and that trigger is
        // tested against the new state. With x: A to B and y: B to C, setting x then y reaches C
        // in one Update; setting y then x stops at B, and y waits for the next Update.
        Enter(tr->to);
    }
    auto it = states_.find(current_);
    if (it == states_.end() || !it->second.clip) return;
    const AnimationClip& clip = *it->second.clip;
    float dt = (useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed;
    time_ += dt;
    float len = clip.Length();
    // A looping clip wraps: time 2.5 in a clip of length 1 samples 0.5. Length 0 goes to the
    // clamped path below, which keeps fmod from dividing by zero.
    if (clip.Loops() && len > 0) {
        clip.Sample(gameObject(), std::fmod(time_, len));
        return;
    }
    clip.Sample(gameObject(), std::min(time_, len));
    // The last frame is applied before the move. Time beyond the end is not carried over: leaving
    // at 1.02 of a clip of length 1 starts the next one at 0.
    if (time_ >= len && !it->second.next.empty() && states_.count(it->second.next)) Enter(it->second.next);
}

}  // namespace Engine
