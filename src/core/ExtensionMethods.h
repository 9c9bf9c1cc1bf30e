// ExtensionMethods: small helpers on lists, texts, vectors and scene objects.
//
// Rules: a missing list (an empty std::optional or a null pointer) behaves like an empty one;
// a read outside a list answers the element type's empty value (nullptr, a zero vector,
// transparent black); random picks come from the game's one random source.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Item.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Engine {
class Camera;
class Image;
}  // namespace Engine

namespace Plumora::ExtensionMethods {

template <class T>
T GetSafe(const std::vector<T>& list, int Index) {
    if (Index < 0 || Index >= static_cast<int>(list.size())) return T{};
    return list[static_cast<std::size_t>(Index)];
}
template <class T>
T GetSafe(const std::optional<std::vector<T>>& list, int Index) {
    return list ? GetSafe(*list, Index) : T{};
}
template <class T>
T GetSafe(const std::vector<T>* list, int Index) {
    return list ? GetSafe(*list, Index) : T{};
}

// A uniformly chosen element; the empty value for a missing or empty list.
template <class T>
T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}
template <class T>
T Random(const std::optional<std::vector<T>>& list) {
    return list ? Random(*list) : T{};
}
template <class T>
T Random(const std::vector<T>* list) {
    return list ? Random(*list) : T{};
}

template <class T>
bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
}
template <class T>
bool IsNullOrEmpty(const std::optional<std::vector<T>>& list) {
    return !list || list->empty();
}
template <class T>
bool IsNullOrEmpty(const std::vector<T>* list) {
    return !list || list->empty();
}

inline bool NotNulAndEmpty(std::string_view text) { return !text.empty(); }

using Plumora::GetFirstWithTypeUID;
using Plumora::IsLootBox;
using Plumora::TypeUIDEqual;

// A missing record or one with an empty UID (a free loot box slot).
template <class Box>
requires requires(const Box& b) {
    { b.UID.empty() } -> std::convertible_to<bool>;
}
bool IsEmpty(const std::shared_ptr<Box>& box) { return !box || box->UID.empty(); }

// v turned counter-clockwise by the angle in degrees.
inline Engine::Vec2 Rotate(Engine::Vec2 v, float Degrees) { return Engine::RotateDeg(v, Degrees); }

// t itself or its first descendant (depth first, children in order) with exactly that name;
// nullptr for an empty name or no match.
Engine::GameObject* FindTransform(Engine::GameObject* t, std::string_view Name);

// Whether the world position's screen point lies strictly inside the screen widened by the
// offsets (pixels) on each side; false without a camera.
bool IsOnScreen(const Engine::Camera* camera, Engine::Vec2 WorldPosition, float WidthOffset, float HeightOffset);
// Requests the picture at Address; when it arrives, the image shows it. On failure, or when
// the image is gone by then, nothing changes.
void LoadSpriteAsync(Engine::Image* image, const std::string& Address);

}  // namespace Plumora::ExtensionMethods
