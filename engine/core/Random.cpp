/*
 * Draws from one shared 64-bit Mersenne Twister, so results depend on the seed and on the order of
 * calls, including draws made directly through Engine().
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {
std::uint64_t g_seed = 0x4B6F7264616EULL;
std::mt19937_64 g_engine(g_seed);
}  // namespace

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    g_engine.seed(seed);
}
std::uint64_t Random::CurrentSeed() { return g_seed; }
std::mt19937_64& Random::Engine() { return g_engine; }
int Random::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so the sequence doesn't advance.
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(g_engine);
}
int Random::RangeInclusive(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(g_engine);
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}
float Random::Value() {
    // 24 random bits give every float step of [0, 1] with 1 included.
    return static_cast<float>(g_engine() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace Engine
