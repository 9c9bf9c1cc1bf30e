// What every fuzz target shares: a quiet engine with the game's content registered, the
// shipped assets, and a scratch asset root whose folders point at the shipped ones, so a
// target can put its input where a loader looks for a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace KordanFuzz {

// Once per process: logs off the console, content registered, the save key set.
void Init();
// Before each input: a clean runtime, a memory store, the shipped asset root.
void Fresh();
// Writes the input to rel under the scratch root and makes that root the asset root.
void PutInScratch(const std::string& rel, const std::uint8_t* data, std::size_t size);

}  // namespace KordanFuzz
