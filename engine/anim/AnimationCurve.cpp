/*
 * Holds keyframes in time order and blends between the two keys around the asked time. The
 * constructor and AddKey keep that order, which the binary search in Evaluate depends on. The
 * factories differ only in the keys and tangents they pass on, so Evaluate has no separate case
 * for straight or eased curves.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace Engine {

// The sort is stable, so keys that share a time keep their given order. Between the curve's ends
// such a pair makes a jump, with the later key's value holding from that time on.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope the cubic becomes a straight line. Equal times give
    // slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}
AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }
// Each key gets the slope of the segment on either side: for (0,0), (1,2), (2,2) the middle key
// has inTangent 2 and outTangent 0. Slopes are taken before the constructor sorts, so the points
// must come in time order.
AnimationCurve AnimationCurve::Polyline(const std::vector<std::pair<float, float>>& pts) {
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Keyframe k{pts[i].first, pts[i].second, 0, 0};
        if (i > 0 && pts[i].first != pts[i - 1].first)
            k.inTangent = (pts[i].second - pts[i - 1].second) / (pts[i].first - pts[i - 1].first);
        if (i + 1 < pts.size() && pts[i + 1].first != pts[i].first)
            k.outTangent = (pts[i + 1].second - pts[i].second) / (pts[i + 1].first - pts[i].first);
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(Keyframe k) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The end checks above guarantee a key on both sides here, so neither it nor it - 1 leaves the
    // vector.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Tangents are per unit of time, hence the factor dt. For EaseInOut from 0 to 1, s = 0.25
    // leaves only h01 = -0.03125 + 0.1875 = 0.15625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
