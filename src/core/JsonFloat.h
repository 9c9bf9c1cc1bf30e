// Single-precision numbers in saved JSON: written in their shortest decimal form (0.1 rather
// than 0.10000000149011612), so a saved float reads back as the same float.
#pragma once
#include <cstdlib>

#include <fmt/format.h>

namespace Plumora {
inline double JsonFloat(float v) {
    // strtod, not stod: a subnormal float reads back too, where stod would throw.
    char buf[32];
    auto end = fmt::format_to_n(buf, sizeof buf - 1, "{}", v).out;
    *end = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace Plumora
