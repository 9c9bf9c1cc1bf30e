/*
 * Checks easing curves by value, by their end points and by name lookup. Names go through
 * EaseFromName, which yields an empty optional for an unknown one, and the resulting curve goes to
 * Evaluate.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

struct EaseCase {
    const char* name;
    float t;
    float expected;
};

TEST(Ease, KnownValuesOfTheCurvesTheGameNames) {
    // Worked by hand: OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375.
    const EaseCase cases[] = {
        {"Linear", 0.25f, 0.25f},
        {"OutQuad", 0.5f, 0.75f},
        {"OutQuad", 0.25f, 0.4375f},
        {"InBack", 0.5f, -0.0876975f},  // pulls back before it goes
        {"OutBack", 0.5f, 1.0876975f},  // overshoots, then settles
        {"OutSine", 0.5f, std::sqrt(0.5f)},
        {"OutCirc", 0.5f, std::sqrt(0.75f)},
        {"InQuad", 0.5f, 0.25f},
        {"InOutQuad", 0.25f, 0.125f},
    };
    for (const auto& c : cases) {
        auto e = EaseFromName(c.name);
        ASSERT_TRUE(e.has_value()) << c.name;
        EXPECT_NEAR(Evaluate(*e, c.t), c.expected, 1e-4f) << c.name << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enum running without gaps from 0 to InOutBounce; a curve added after that one
    // would go untested until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e) << "names round-trip";
    }
}

TEST(Ease, UnknownNamesAndTheDefault) {
    EXPECT_FALSE(EaseFromName("outquad").has_value());  // names are exact
    EXPECT_FALSE(EaseFromName("").has_value());
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace Engine
