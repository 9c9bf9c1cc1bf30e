/*
 * Two clamps that return a value in range silently and log one they had to replace.
 */
#include "core/Bounds.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"

namespace Plumora::Bounds {

int Clamp(int value, int lo, int hi, const std::string& what) {
    if (value >= lo && value <= hi) return value;
    int clamped = value < lo ? lo : hi;
    Engine::Log::Warning(fmt::format("{} = {} is out of range; using {}", what, value, clamped));
    return clamped;
}

float Clamp(float value, float lo, float hi, const std::string& what) {
    if (value >= lo && value <= hi) return value;
    // NaN fails every comparison, so without its own test it would fall through to hi.
    float clamped = std::isnan(value) ? lo : value < lo ? lo : hi;
    Engine::Log::Warning(fmt::format("{} = {} is out of range; using {}", what, value, clamped));
    return clamped;
}

}  // namespace Plumora::Bounds
