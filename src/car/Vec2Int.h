// Vec2Int: a grid cell (x to the right, y upwards). Saved as {"x", "y", "magnitude"}; the
// length is written for readers of the save and ignored when read.
#pragma once
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/JsonFloat.h"
#include "engine/core/Json.h"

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

inline void to_json(Engine::Json& j, const Vec2Int& v) {
    j = Engine::Json::object();
    j["x"] = v.x;
    j["y"] = v.y;
    j["magnitude"] = Plumora::JsonFloat(v.magnitude());
}
inline void from_json(const Engine::Json& j, Vec2Int& v) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for a slot", &j);
    Engine::JsonReadField(j, "x", v.x);
    Engine::JsonReadField(j, "y", v.y);
}

}  // namespace Kordan
