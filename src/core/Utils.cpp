/*
 * Passes addresses to the platform and maps numbers linearly between ranges.
 */
#include "core/Utils.h"

#include "engine/platform/Platform.h"

namespace Plumora {

void Utils::OpenURL(const std::string& url, const std::string&) { Engine::Platform::OpenURL(url); }

float Utils::Remap(float Value, Engine::Vec2 From, Engine::Vec2 To, bool bClamped) {
    float v = To.x + (Value - From.x) / (From.y - From.x) * (To.y - To.x);
    // Sorted bounds let To run downwards, as from 1 to 0.
    if (bClamped) v = std::clamp(v, std::min(To.x, To.y), std::max(To.x, To.y));
    return v;
}

}  // namespace Plumora
