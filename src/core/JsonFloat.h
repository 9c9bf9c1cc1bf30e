// Single-precision numbers in saved JSON: written in their shortest decimal form (0.1 rather
// than 0.10000000149011612), so a saved float reads back as the same float.
#pragma once
#include <string>

#include <fmt/format.h>

namespace Plumora {
inline double JsonFloat(float v) { return std::stod(fmt::format("{}", v)); }
}  // namespace Plumora
