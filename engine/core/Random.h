// The one random source of the game. Seed it (--seed) and every draw repeats.
#pragma once
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Integer in [min, max], both ends included.
    static int RangeInclusive(int min, int max);
    // Float in [min, max].
    static float Range(float min, float max);
    static float Value();  // [0, 1]
    static std::mt19937_64& Engine();
};

}  // namespace Engine
