// JSON conventions of every saved record (nlohmann::ordered_json):
// - public fields are written in declaration order, enumerations as integers, absent
//   records, lists and texts (empty shared_ptr / optional) as null, no indentation;
// - reading ignores unknown members and leaves missing or null ones at their defaults.
// Declare a record's fields once with ENGINE_JSON(Type, field1, field2, ...) after the type, or,
// to keep the library out of a header, ENGINE_JSON_DECLARE there and ENGINE_JSON_DEFINE in
// the .cpp (engine/core/JsonFwd.h).
// Decoding throws nlohmann::json::exception; callers that read saves catch it.
#pragma once
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/JsonFwd.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Math.h"

namespace Engine {
// A JSON number held within integer type U: fractions cut toward zero, sizes past U's ends
// set to the nearer end, NaN to 0. False when the value is no number.
template <class U>
bool JsonReadClampedInteger(const Json& v, U& out) {
    static_assert(std::is_integral_v<U> && !std::is_same_v<U, bool>);
    using Limits = std::numeric_limits<U>;
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        if (std::isnan(d))
            out = U{};
        else if (d <= static_cast<double>(Limits::min()))
            out = Limits::min();
        else if (d >= static_cast<double>(Limits::max()))
            out = Limits::max();  // max() may round up
        else
            out = static_cast<U>(d);
        return true;
    }
    if (v.is_number_unsigned()) {
        const auto u = v.template get<std::uint64_t>();
        out = std::cmp_greater(u, Limits::max()) ? Limits::max() : static_cast<U>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.template get<std::int64_t>();
        out = std::cmp_less(i, Limits::min())      ? Limits::min()
              : std::cmp_greater(i, Limits::max()) ? Limits::max()
                                                   : static_cast<U>(i);
        return true;
    }
    return false;
}

// Reads j[name] into field when present and not null. Numbers are held within the field's
// type first (enumerations within their underlying type): a saved or authored number too
// large for it can never make the conversion overflow; the record's own checks then bound it
// to its sound range. Anything else that is not of the field's type throws.
template <class T>
void JsonReadField(const Json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (JsonReadClampedInteger(*it, raw)) {
            field = static_cast<T>(raw);
            return;
        }
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (JsonReadClampedInteger(*it, field)) return;
    } else if constexpr (std::is_same_v<T, float>) {
        if (it->is_number()) {
            const double d = it->template get<double>();
            field = std::isnan(d) ? 0.f : static_cast<float>(std::clamp(d, -3.0e38, 3.0e38));
            return;
        }
    }
    it->get_to(field);
}
// Compact text form (no indentation), the stored form of every record.
std::string JsonText(const Json& j);
}  // namespace Engine

namespace nlohmann {
// Absent records are null and read back as empty.
template <class T>
struct adl_serializer<std::shared_ptr<T>> {
    template <class J>
    static void to_json(J& j, const std::shared_ptr<T>& p) {
        if (p)
            j = *p;
        else
            j = nullptr;
    }
    template <class J>
    static void from_json(const J& j, std::shared_ptr<T>& p) {
        if (j.is_null()) {
            p.reset();
            return;
        }
        auto v = std::make_shared<T>();
        j.get_to(*v);
        p = std::move(v);
    }
};
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class J>
    static void to_json(J& j, const std::optional<T>& o) {
        if (o)
            j = *o;
        else
            j = nullptr;
    }
    template <class J>
    static void from_json(const J& j, std::optional<T>& o) {
        if (j.is_null())
            o.reset();
        else
            o = j.template get<T>();
    }
};
}  // namespace nlohmann

#define ENGINE_JSON_TO_(f) j[#f] = v.f;
#define ENGINE_JSON_FROM_(f) ::Engine::JsonReadField(j, #f, v.f);
#define ENGINE_JSON_WRITE_(f) w.Field(#f, v.f);
// The body of to_json/from_json for Type with its fields in the given (declaration) order.
#define ENGINE_JSON_BODY_(Prefix, Type, ...)                                                                    \
    Prefix void to_json(::Engine::Json& j, const Type& v) {                                                     \
        j = ::Engine::Json::object();                                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_TO_, __VA_ARGS__))                                 \
    }                                                                                                           \
    Prefix void json_write(::Engine::JsonWriter& w, const Type& v) {                                            \
        w.BeginObject();                                                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_, __VA_ARGS__))                              \
        w.EndObject();                                                                                          \
    }                                                                                                           \
    Prefix void from_json(const ::Engine::Json& j, Type& v) {                                                   \
        if (!j.is_object()) throw ::Engine::Json::type_error::create(302, "expected an object for " #Type, &j); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FROM_, __VA_ARGS__))                               \
    }
// Defines to_json/from_json inline, where the type is declared.
#define ENGINE_JSON(Type, ...) ENGINE_JSON_BODY_(inline, Type, __VA_ARGS__)
// Defines what ENGINE_JSON_DECLARE declared, in one .cpp.
#define ENGINE_JSON_DEFINE(Type, ...) ENGINE_JSON_BODY_(, Type, __VA_ARGS__)

namespace Engine {
ENGINE_JSON(Vec2, x, y)
ENGINE_JSON(Color, r, g, b, a)
}  // namespace Engine
