// AnimationCurve: a value over time through keyframes, cubic (Hermite) between keys with
// the keys' tangents, constant beyond the first and last key. Also serves as a tween's
// easing (Evaluate over 0..1).
#pragma once
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Straight from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, smooth between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);
    // Straight lines through (time, value) points.
    static AnimationCurve Polyline(const std::vector<std::pair<float, float>>& points);

    void AddKey(Keyframe k);
    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    float Length() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
