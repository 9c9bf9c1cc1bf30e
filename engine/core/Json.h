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
#include <vector>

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

template <class T>
struct JsonIsVector : std::false_type {};
template <class U, class A>
struct JsonIsVector<std::vector<U, A>> : std::bool_constant<!std::is_same_v<U, bool>> {};
template <class T>
struct JsonIsMap : std::false_type {};
template <class K, class U, class C, class A>
struct JsonIsMap<std::map<K, U, C, A>> : std::true_type {};
template <class K, class U, class C, class A>
struct JsonIsMap<nlohmann::ordered_map<K, U, C, A>> : std::true_type {};
template <class T>
struct JsonIsOptional : std::false_type {};
template <class U>
struct JsonIsOptional<std::optional<U>> : std::true_type {};

// Reads v into out. Numbers are held within their type first (enumerations within their
// underlying type), also inside lists, maps and optionals: a saved or authored number too
// large for it can never make the conversion overflow; the record's own checks then bound it
// to its sound range. Anything else that is not of the value's type throws, as the library
// does.
template <class T>
void JsonReadValue(const Json& v, T& out) {
    if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (JsonReadClampedInteger(v, raw)) {
            out = static_cast<T>(raw);
            return;
        }
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (JsonReadClampedInteger(v, out)) return;
    } else if constexpr (std::is_same_v<T, float>) {
        if (v.is_number()) {
            const double d = v.template get<double>();
            out = std::isnan(d) ? 0.f : static_cast<float>(std::clamp(d, -3.0e38, 3.0e38));
            return;
        }
    } else if constexpr (JsonIsOptional<T>::value) {
        if (v.is_null()) {
            out.reset();
        } else {
            typename T::value_type value{};
            JsonReadValue(v, value);
            out = std::move(value);
        }
        return;
    } else if constexpr (JsonIsVector<T>::value) {
        if (v.is_array()) {
            T list;
            list.reserve(v.size());
            for (const auto& e : v) JsonReadValue(e, list.emplace_back());
            out = std::move(list);
            return;
        }
    } else if constexpr (JsonIsMap<T>::value) {
        using Key = typename T::key_type;
        if constexpr (std::is_same_v<Key, std::string>) {
            if (v.is_object()) {
                T map;
                for (auto it = v.begin(); it != v.end(); ++it) JsonReadValue(it.value(), map[it.key()]);
                out = std::move(map);
                return;
            }
        } else {
            // Keys that are no text are kept as a list of [key, value] pairs; the first of a
            // repeated key stays.
            const auto pairs = [&v] {
                if (!v.is_array()) return false;
                for (const auto& p : v)
                    if (!p.is_array() || p.size() != 2) return false;
                return true;
            };
            if (pairs()) {
                T map;
                for (const auto& p : v) {
                    Key key{};
                    JsonReadValue(p[0], key);
                    typename T::mapped_type value{};
                    JsonReadValue(p[1], value);
                    map.emplace(std::move(key), std::move(value));
                }
                out = std::move(map);
                return;
            }
        }
    }
    v.get_to(out);
}

// Reads j[name] into field when present and not null (JsonReadValue).
template <class T>
void JsonReadField(const Json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    JsonReadValue(*it, field);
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
