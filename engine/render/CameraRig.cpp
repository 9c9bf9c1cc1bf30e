/*
 * Computes damped camera views, picks one by priority and writes it to the real camera. Virtual
 * cameras register themselves on construction. In LateUpdate the brain first advances every usable
 * one, then chooses, blends if the choice changed, and stores the result as the start of a
 * possible later blend. Target gives the undamped goal, UpdateState moves the kept state towards
 * it, and CurrentState adds rotation and noise on top, so shake never enters the damped state.
 * Target groups supply the centre and box to frame.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Engine {
namespace {
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> r;
    return r;
}
// Counts enable events across all virtual cameras, so a larger stamp means enabled later.
std::uint64_t g_stamp = 0;

// Smooth noise in [-1, 1]: cosine-blended hashes at whole steps.
float Hash(std::int64_t i, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, which the mixing relies on; signed overflow would
    // be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so 0 maps to -1 and 0xffffff to 1.
    return (h & 0xffffff) / static_cast<float>(0xffffff) * 2.f - 1.f;
}
float Noise(double x, std::uint32_t seed) {
    double fl = std::floor(x);
    float t = static_cast<float>(x - fl);
    // The weight runs from 0 to 1 with zero slope at both ends, so neighbouring steps join without
    // a kink.
    float s = (1 - std::cos(t * std::numbers::pi_v<float>)) * 0.5f;
    auto i = static_cast<std::int64_t>(fl);
    return Hash(i, seed) * (1 - s) + Hash(i + 1, seed) * s;
}
float Damp(float dt, float time) {
    // Returning 1 makes the caller jump straight to its target and avoids dividing by zero.
    // Otherwise the exponential makes the result independent of frame rate for a fixed target:
    // with time 0.4 and dt 0.1 the share closed is 1 - exp(-1.15), about 0.68, and two steps of
    // 0.05 close the same.
    if (time <= 0) return 1.f;
    // Most (99 %) of the distance is closed in `time` seconds.
    return 1.f - std::exp(-4.6f * dt / time);
}
float EaseInOut(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// ---------------------------------------------------------------- target group
void TargetGroup::AddMember(GameObject* object, float weight, float radius) {
    // Adding a member again changes nothing: the first weight and radius stay.
    if (!object || FindMember(object) >= 0) return;
    targets_.push_back({Ref<GameObject>(object), weight, radius});
}
void TargetGroup::RemoveMember(GameObject* object) {
    std::erase_if(targets_, [object](const Target& t) { return t.object.Get() == object; });
}
int TargetGroup::FindMember(const GameObject* object) const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].object.Get() == object) return static_cast<int>(i);
    return -1;
}
void TargetGroup::Prune() {
    std::erase_if(targets_, [](const Target& t) { return !t.object || t.object->IsDestroyed(); });
}
// Prunes before handing out the list, hence not const. The const queries below can't erase, so
// they skip dead members themselves.
const std::vector<TargetGroup::Target>& TargetGroup::Targets() {
    Prune();
    return targets_;
}
bool TargetGroup::IsEmpty() const {
    for (auto& t : targets_)
        if (t.object && !t.object->IsDestroyed() && t.weight > 0) return false;
    return true;
}
Rect TargetGroup::Bounds() const {
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (auto& t : targets_) {
        if (!t.object || t.object->IsDestroyed() || t.weight <= 0) continue;
        Vec2 p = t.object->Position();
        float r = std::max(0.f, t.radius);
        // The first live member sets the box; starting from the zeros would wrongly pull the world
        // origin into it.
        if (!any) {
            x0 = p.x - r;
            x1 = p.x + r;
            y0 = p.y - r;
            y1 = p.y + r;
            any = true;
            continue;
        }
        x0 = std::min(x0, p.x - r);
        x1 = std::max(x1, p.x + r);
        y0 = std::min(y0, p.y - r);
        y1 = std::max(y1, p.y + r);
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}
Vec2 TargetGroup::Center() const {
    // Besides giving an empty group a position, this ensures the weight sum below is positive.
    if (IsEmpty()) return gameObject() ? gameObject()->Position() : Vec2{};
    if (positionMode == PositionMode::GroupCenter) return Bounds().Center();
    Vec2 sum;
    float w = 0;
    for (auto& t : targets_) {
        if (!t.object || t.object->IsDestroyed() || t.weight <= 0) continue;
        sum += t.object->Position() * t.weight;
        w += t.weight;
    }
    return sum / w;
}
void TargetGroup::LateUpdate() {
    Prune();
    // When the group empties, its object stays at the last centre.
    if (!IsEmpty()) gameObject()->SetPosition(Center());
}

// ---------------------------------------------------------------- noise
void CameraNoise::Advance(float dt) { phase_ += static_cast<double>(dt) * frequency * frequencyGain; }
Vec2 CameraNoise::PositionOffset() const {
    // Separate seeds give x, y and rotation different curves from the same phase.
    return {Noise(phase_, 11) * positionAmplitude.x * amplitudeGain,
            Noise(phase_, 23) * positionAmplitude.y * amplitudeGain};
}
float CameraNoise::RotationOffset() const { return Noise(phase_, 37) * rotationAmplitude * amplitudeGain; }

// ---------------------------------------------------------------- virtual camera
VirtualCamera::VirtualCamera() { Registry().push_back(this); }
VirtualCamera::~VirtualCamera() { std::erase(Registry(), this); }
const std::vector<VirtualCamera*>& VirtualCamera::All() { return Registry(); }
void VirtualCamera::OnEnable() { stamp_ = ++g_stamp; }

VirtualCamera::State VirtualCamera::Target(float aspect) const {
    State s;
    s.position = gameObject()->Position();
    s.orthographicSize = orthographicSize;
    // A group with live members takes precedence over the followed object; an empty one falls
    // through to it.
    if (TargetGroup* g = followGroup.Get(); g && !g->IsEmpty()) {
        Rect b = g->Bounds();
        s.position = g->Center() + followOffset;
        float frame = std::clamp(groupFramingSize, 0.05f, 1.f);
        // The size is half a height, so half the width is divided by aspect to compare. A 16 by 4
        // box at aspect 2 and framing 0.8 gives max(2, 4) / 0.8 = 5.
        float half = std::max(b.h / 2, b.w / 2 / std::max(aspect, 1e-3f)) / frame;
        // Framing a group about its centre: the box must fit around the chosen centre.
        half = std::max(half, (std::fabs(b.Center().y - s.position.y) + b.h / 2) / frame);
        s.orthographicSize = std::clamp(half, minOrthographicSize, maxOrthographicSize);
    } else if (GameObject* f = follow.Get(); f && !f->IsDestroyed()) {
        s.position = f->Position() + followOffset;
    }
    return s;
}

void VirtualCamera::UpdateState(float dt, float aspect) {
    State t = Target(aspect);
    // The first update, or the first after Snap, takes the target whole, so the view doesn't glide
    // in from a default state.
    if (!hasState_) {
        state_ = t;
        hasState_ = true;
    } else {
        float k = Damp(dt, damping);
        state_.position = Vec2::Lerp(state_.position, t.position, k);
        state_.orthographicSize += (t.orthographicSize - state_.orthographicSize) * k;
    }
    // Only a following camera moves its object. Otherwise the object's position is itself the
    // target, and writing the damped value back would drag it away from where it was placed.
    if (follow || followGroup) gameObject()->SetPosition(state_.position);
    if (auto* noise = GetComponent<CameraNoise>(); noise && noise->Enabled()) noise->Advance(dt);
}

VirtualCamera::State VirtualCamera::CurrentState() const {
    State s = hasState_ ? state_ : State{gameObject()->Position(), orthographicSize, 0};
    // Rotation comes straight from the object and isn't damped.
    s.rotation = gameObject()->Rotation();
    if (auto* noise = GetComponent<CameraNoise>(); noise && noise->Enabled()) {
        s.position += noise->PositionOffset();
        s.rotation += noise->RotationOffset();
    }
    return s;
}

// ---------------------------------------------------------------- brain
VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Registry()) {
        if (!v->IsActiveAndEnabled() || v->gameObject()->IsDestroyed()) continue;
        // Higher priority wins; on a tie the later stamp does, whatever the list order.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    Camera* cam = GetComponent<Camera>();
    float dt = Time::DeltaTime();
    float aspect = cam ? cam->Aspect() : 16.f / 9.f;
    // Cameras that aren't live are advanced too, so their damped views are up to date when one is
    // chosen.
    for (VirtualCamera* v : Registry())
        if (v->IsActiveAndEnabled() && !v->gameObject()->IsDestroyed()) v->UpdateState(dt, aspect);
    VirtualCamera* live = ChooseLive();
    // With no usable virtual camera, the real one keeps its last view.
    if (!live) return;
    if (live != active_.Get()) {
        // The first choice has nothing to blend from and cuts directly, as does a zero blendTime.
        if (active_ && blendTime > 0) {
            from_ = active_;
            // Keeps the last applied view, for use when the outgoing camera is disabled or gone
            // during the blend.
            fromState_ = output_;
            blending_ = true;
            blendElapsed_ = 0;
        } else {
            blending_ = false;
        }
        active_ = live;
    }
    VirtualCamera::State s = live->CurrentState();
    if (blending_) {
        blendElapsed_ += dt;
        float t = std::clamp(blendElapsed_ / blendTime, 0.f, 1.f);
        // Blend from the previous camera as it moves on, or from where it left off.
        VirtualCamera::State a = from_ && from_->IsActiveAndEnabled() ? from_->CurrentState() : fromState_;
        // Easing slows both ends: t 0.25 gives 0.0625 * 2.5, about 0.16, and t 0.5 gives 0.5.
        float e = EaseInOut(t);
        s.position = Vec2::Lerp(a.position, s.position, e);
        s.orthographicSize = a.orthographicSize + (s.orthographicSize - a.orthographicSize) * e;
        s.rotation = a.rotation + (s.rotation - a.rotation) * e;
        if (t >= 1) blending_ = false;
    }
    output_ = s;
    gameObject()->SetPosition(s.position);
    gameObject()->SetRotation(s.rotation);
    if (cam) cam->orthographicSize = s.orthographicSize;
}

}  // namespace Engine
