/*
 * Splits outlines into convex pieces and verifies the result by geometry rather than by an
 * expected list of pieces. Each piece must be convex, counter-clockwise and within the corner
 * limit, and together they must match the outline's area and its sample points. Further tests
 * cover outlines that stay whole, outlines that enclose nothing, and the area and convexity
 * helpers on which the main check relies.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// A point is inside a counter-clockwise polygon when it lies to the right of no edge. Points on an
// edge count as inside.
bool InConvex(const std::vector<Vec2>& poly, Vec2 p) {
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (Vec2::Cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]) < 0) return false;
    return true;
}
std::vector<Vec2> RegularPolygon(int n, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) out.push_back(RotateDeg({r, 0}, 360.f * float(i) / float(n)));
    return out;
}
// Even corners are tips and odd ones notches. With five points the corners are 36° apart, starting
// with a tip on +X.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * points; ++i)
        out.push_back(RotateDeg({i % 2 ? inner : outer, 0}, 180.f * float(i) / float(points)));
    return out;
}
}  // namespace

TEST(ConvexDecompositionTest, PiecesAreConvexSmallAndCoverTheOutlineExactly) {
    struct Case {
        std::string name;
        std::vector<Vec2> outline;
        std::vector<Vec2> inside, outside;  // sample points
    };
    // The outside samples sit in the places a bad split would fill, such as the slot of the U at
    // (1.5, 2). The star's (1.2, 0.9) is 1.5 from the centre, close to the direction of a notch
    // only 0.8 out.
    const std::vector<Case> cases = {
        {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, {{0.2f, 0.2f}}, {{0.8f, 0.8f}}},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {{0.5f, 1.5f}, {1.5f, 0.5f}}, {{1.5f, 1.5f}}},
        {"U",
         {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
         {{0.5f, 2.5f}, {2.5f, 2.5f}, {1.5f, 0.5f}},
         {{1.5f, 2}}},
        {"star", Star(5, 2, 0.8f), {{0, 0}, {1.6f, 0}}, {{1.2f, 0.9f}}},
        {"16-gon", RegularPolygon(16, 1), {{0, 0}, {0.9f, 0}}, {{0.99f, 0.99f}}},
        {"repeats and straight runs",
         {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
         {{1, 1}},
         {{2.5f, 1}}},
    };
    for (const auto& c : cases) {
        auto pieces = DecomposeConvex(c.outline, 8);
        ASSERT_FALSE(pieces.empty()) << c.name;
        float area = 0;
        for (const auto& p : pieces) {
            EXPECT_GE(p.size(), 3u) << c.name;
            EXPECT_LE(p.size(), 8u) << c.name;
            EXPECT_TRUE(IsConvexCcw(p)) << c.name;
            area += SignedArea(p);
        }
        // A gap lowers the sum and an overlap raises it, and the sample points help catch the two
        // cancelling out. Clockwise outlines have negative area while the pieces are positive,
        // hence the absolute value.
        EXPECT_NEAR(area, std::fabs(SignedArea(c.outline)), 1e-4f) << c.name;
        auto covered = [&](Vec2 q) {
            for (const auto& p : pieces)
                if (InConvex(p, q)) return true;
            return false;
        };
        for (Vec2 q : c.inside) EXPECT_TRUE(covered(q)) << c.name << " " << q.x << "," << q.y;
        for (Vec2 q : c.outside) EXPECT_FALSE(covered(q)) << c.name << " " << q.x << "," << q.y;
    }
}

TEST(ConvexDecompositionTest, ConvexOutlinesStayWholeWhenSmallEnough) {
    EXPECT_EQ(DecomposeConvex(RegularPolygon(8, 1), 8).size(), 1u);
    // The pieces' 20 corners are the 16 of the outline, with corner 0 counted twice more and the
    // two dividing corners once more each.
    EXPECT_EQ(DecomposeConvex(RegularPolygon(16, 1), 8).size(), 3u);  // a fan of 8 + 8 + 4 corners round corner 0
    EXPECT_EQ(DecomposeConvex(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 3).size(), 2u);
}

// Covers no points, too few points, points on one line, and one point repeated.
TEST(ConvexDecompositionTest, OutlinesWithoutAreaGiveNothing) {
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{}, 8).empty());
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{{0, 0}, {1, 1}}, 8).empty());
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 8).empty());
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{{1, 1}, {1, 1}, {1, 1}}, 8).empty());
}

TEST(ConvexDecompositionTest, AreaAndConvexityOfOutlines) {
    std::vector<Vec2> ccw{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
    EXPECT_FLOAT_EQ(SignedArea(ccw), 2);
    EXPECT_FLOAT_EQ(SignedArea(cw), -2);
    EXPECT_TRUE(IsConvexCcw(ccw));
    EXPECT_FALSE(IsConvexCcw(cw));
    // This outline runs counter-clockwise and has positive area, but the dent at (1, 0.2) turns
    // the wrong way, so the sign of the area alone would not reveal it.
    EXPECT_FALSE(IsConvexCcw(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 0.2f}, {0, 1}}));
}
