/*
 * Checks that a cubic evaluates as A*x^3 + B*x^2 + C*x + D, and that coefficients absent from JSON
 * count as zero.
 */
#include <gtest/gtest.h>

#include "core/CubicFunction.h"

TEST(CubicFunctionTest, ValueAndJson) {
    Plumora::CubicFunction f{1, -2, 3, 4};
    EXPECT_FLOAT_EQ(f.Value(0), 4);
    EXPECT_FLOAT_EQ(f.Value(2), 8 - 8 + 6 + 4);
    EXPECT_FLOAT_EQ(f.Value(-1), -1 - 2 - 3 + 4);
    auto back = Engine::Json::parse(R"({"A":0.5,"D":1})").get<Plumora::CubicFunction>();
    EXPECT_FLOAT_EQ(back.Value(2), 5);
}
