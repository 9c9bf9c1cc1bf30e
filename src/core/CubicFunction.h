// CubicFunction: A·X³ + B·X² + C·X + D, a curve designers set in assets.
#pragma once
#include "engine/core/JsonFwd.h"

namespace Plumora {

struct CubicFunction {
    float A = 0, B = 0, C = 0, D = 0;
    float Value(float X) const { return A * X * X * X + B * X * X + C * X + D; }
};
ENGINE_JSON_DECLARE(CubicFunction)

}  // namespace Plumora
