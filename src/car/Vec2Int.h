// Vec2Int: a grid cell (x to the right, y upwards). Saved as {"x", "y", "magnitude"}; the
// length is written for readers of the save and ignored when read.
#pragma once
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/JsonFwd.h"

namespace Kordan {

struct Vec2Int {
    int x = 0, y = 0;
    constexpr Vec2Int() = default;
    constexpr Vec2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr Vec2Int operator+(Vec2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2Int operator-(Vec2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vec2Int&) const = default;
    float magnitude() const { return std::sqrt(static_cast<float>(x * x + y * y)); }
    // "(x, y)", the form log lines use.
    std::string ToString() const { return fmt::format("({}, {})", x, y); }
};

void to_json(Engine::Json& j, const Vec2Int& v);
void json_write(Engine::JsonWriter& w, const Vec2Int& v);
void from_json(const Engine::Json& j, Vec2Int& v);

}  // namespace Kordan
