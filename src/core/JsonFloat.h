// Single-precision numbers in saved JSON: written in their shortest decimal form (0.1 rather
// than 0.10000000149011612), so a saved float reads back as the same float.
#pragma once
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace Plumora {
inline double JsonFloat(float v) {
    // A whole number below 2^24 (turns, counts) is exact in both types: its shortest form
    // reads back as itself, so the text round trip is skipped.
    if (std::fabs(v) < 16777216.f && static_cast<float>(static_cast<int>(v)) == v) return static_cast<double>(v);
    // strtod, not stod: a subnormal float reads back too, where stod would throw.
    char buf[32];
    auto end = fmt::format_to_n(buf, sizeof buf - 1, "{}", v).out;
    *end = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace Plumora
