// Bounds: the sound range of every number the game reads from a save or a configuration,
// and the clamp that holds it there. A save can be damaged or edited and a configuration
// mistyped; a number out of its range is logged and moved to the nearest sound value before
// anything counts, allocates or loops with it.
#pragma once
#include <string>

namespace Plumora::Bounds {

inline constexpr int MaxRewardRolls = 100;                // gacha rolls of one opened box
inline constexpr int MaxOpenSeconds = 30 * 24 * 60 * 60;  // a loot box timer: 30 days
inline constexpr int MaxItemAmount = 1'000'000'000;       // one inventory entry
inline constexpr float MaxCounter = 16'777'216.f;         // a lifetime stat, exact in a float
inline constexpr int MaxSlots = 64;                       // loot box slots in a row

// Value within [lo, hi]; one outside logs "<what> = <value> is out of range; using <clamped>".
int Clamp(int value, int lo, int hi, const std::string& what);
// The same for floats; a value that is not a number becomes lo.
float Clamp(float value, float lo, float hi, const std::string& what);

}  // namespace Plumora::Bounds
