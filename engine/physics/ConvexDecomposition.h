// Splitting polygon outlines into the convex pieces physics shapes are made of. Pure geometry,
// no physics world involved.
#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// The enclosed area, positive for a counter-clockwise outline and negative for a clockwise one.
float SignedArea(std::span<const Vec2> polygon);

// True for a counter-clockwise outline whose every corner turns left (straight corners allowed).
bool IsConvexCcw(std::span<const Vec2> polygon);

// Convex pieces of a simple polygon (either winding, no self-crossings) that together cover it,
// each counter-clockwise with 3 to maxVertices corners (maxVertices >= 3). Repeated and
// straight-line corners are dropped first; an outline with no area gives no pieces. A
// self-crossing outline still gives pieces, but they may overlap.
std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices);

}  // namespace Engine
