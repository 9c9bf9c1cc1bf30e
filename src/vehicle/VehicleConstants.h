// Names the vehicle code asks for by text: pool tags and animator triggers.
#pragma once

namespace Constants {
namespace PoolTags {
// The hit effect every damage dealer spawns at its contact point.
inline constexpr const char* VFX_Hit = "VFX_Hit";
}  // namespace PoolTags
namespace PilotMoods {
inline constexpr const char* Courage = "Courage";
inline constexpr const char* Sad = "Sad";
}  // namespace PilotMoods
}  // namespace Constants
