/*
 * Supplies the JSON conversion of the four coefficients the header declares.
 */
#include "core/CubicFunction.h"
#include "engine/core/Json.h"

namespace Plumora {

ENGINE_JSON_DEFINE(CubicFunction, A, B, C, D)

}  // namespace Plumora
