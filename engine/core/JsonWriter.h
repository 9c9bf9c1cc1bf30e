// JsonWriter: writes a record's JSON text straight into a string, with no tree in between.
// Its text is byte for byte what the library's compact dump (JsonText) gives for the same
// record: members in the order written, enumerations as integers, absent values as null,
// numbers in the library's shortest round-trip form, only '"', '\\' and control characters
// escaped, and a text that is not sound UTF-8 mended as the library mends it.
//
// A record is written by a json_write(JsonWriter&, const T&) found beside it (ENGINE_JSON
// and ENGINE_JSON_DEFINE make one); a type without one is converted through the library.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/JsonFwd.h"

namespace Engine {

class JsonWriter {
public:
    // Appends to out (the caller clears and reuses it).
    explicit JsonWriter(std::string& out) : out_(out) {}

    void Null() {
        Separate();
        out_ += "null";
        needComma_ = true;
    }
    void Bool(bool v) {
        Separate();
        out_ += v ? "true" : "false";
        needComma_ = true;
    }
    void Int(long long v);
    void Unsigned(unsigned long long v);
    // A number that is not finite is written as null, as the library does.
    void Double(double v);
    void String(std::string_view v);
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // A member's name; its value is written next.
    void Key(std::string_view name);
    // Text already in JSON form (a value converted through the library).
    void Raw(std::string_view json) {
        Separate();
        out_ += json;
        needComma_ = true;
    }

    template <class T>
    void Field(std::string_view name, const T& v) {
        Key(name);
        Write(v);
    }

    template <class T>
    void Write(const T& v);

private:
    void Separate() {
        if (afterKey_)
            afterKey_ = false;
        else if (needComma_)
            out_ += ',';
    }
    void Open(char c) {
        Separate();
        out_ += c;
        needComma_ = false;
    }
    void Close(char c) {
        out_ += c;
        needComma_ = true;
    }

    std::string& out_;
    bool needComma_ = false;
    bool afterKey_ = false;
};

namespace JsonWriterDetail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class C, class A>
struct IsStringMap<nlohmann::ordered_map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <class T>
concept HasWriter = requires(JsonWriter& w, const T& v) {
    json_write(w, v);
};
}  // namespace JsonWriterDetail

template <class T>
void JsonWriter::Write(const T& v) {
    using namespace JsonWriterDetail;
    if constexpr (std::is_same_v<T, bool>) {
        Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        Write(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        Int(v);
    } else if constexpr (std::is_integral_v<T>) {
        Unsigned(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        Double(static_cast<double>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        String(v);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        Null();
    } else if constexpr (IsNullable<T>::value) {
        // Absent records, lists and texts are null.
        if (v)
            Write(*v);
        else
            Null();
    } else if constexpr (HasWriter<T>) {
        json_write(*this, v);
    } else if constexpr (IsVector<T>::value) {
        BeginArray();
        for (const auto& e : v) Write(e);
        EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        BeginObject();
        for (const auto& [k, e] : v) Field(k, e);
        EndObject();
    } else {
        Raw(Json(v).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// The compact JSON text of v, written into out (cleared first).
template <class T>
void WriteJsonText(std::string& out, const T& v) {
    out.clear();
    JsonWriter w(out);
    w.Write(v);
}

}  // namespace Engine
