// Small value types shared by every engine module: 2D vectors, colours and rectangles.
// Angles are degrees counter-clockwise unless a name says radians.
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares values exactly, with no tolerance: -0 equals 0, and a vector holding NaN differs
    // even from itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: test against the squared radius, 25 for a radius
    // of 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    // (3, 4) gives (0.6, 0.8). A vector of length 1e-6 or less gives (0, 0) instead of dividing by
    // almost nothing, so callers can't count on a unit result.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a: (1, 0) with (0, 1) gives 1, and swapping them
    // gives -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.f;
inline constexpr float Rad2Deg = 180.f / std::numbers::pi_v<float>;

// Turns v counter-clockwise by the angle.
inline Vec2 RotateDeg(Vec2 v, float degrees) {
    float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Color {
    // A default colour is fully transparent, while one built from three channels is opaque.
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // The engine's yellow, the fallback tint when no configuration is loaded.
    static constexpr Color Yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
    // Alpha is blended like the other channels, and t is not clamped here either.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y = lower-left corner
    // All four edges count as inside, so a point on the border between two touching rectangles is
    // in both. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Lands exactly on the target once it is within reach, so repeated calls settle instead of
// swinging around it: from 2 towards 10 by 3 gives 5, 8, then 10. Expects maxDelta to be zero or
// more.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Nearest whole number, halves to even, the game's one rounding rule.
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace Engine
