/*
 * Checks how curves give values at, between and beyond their keys, for straight, eased and
 * many-point shapes. An empty curve gives 0.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(AnimationCurve, KeysAreHitAndValuesHoldBeyondTheEnds) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(5), 4);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    AnimationCurve poly = AnimationCurve::Polyline({{0, 1}, {1, 3}, {2, 0}});
    EXPECT_FLOAT_EQ(poly.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(poly.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    // The key is added last but takes its place by time, replacing the interpolated 2; the length
    // stays at the last key's time, 2.
    poly.AddKey({0.5f, 10, 0, 0});
    EXPECT_FLOAT_EQ(poly.Evaluate(0.5f), 10);
    EXPECT_FLOAT_EQ(poly.Length(), 2);
}

}  // namespace
}  // namespace Engine
