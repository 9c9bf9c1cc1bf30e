// The JSON type and the declarations of a record's conversions, for headers. The library
// itself (engine/core/Json.h) is needed only in the files that convert records, so a header
// declares with ENGINE_JSON_DECLARE(Type) and its .cpp defines with
// ENGINE_JSON_DEFINE(Type, field1, field2, ...) in the same namespace; both also give the
// record's direct writer (engine/core/JsonWriter.h).
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Engine {
using Json = nlohmann::ordered_json;
class JsonWriter;
}  // namespace Engine

#define ENGINE_JSON_DECLARE(Type)                            \
    void to_json(::Engine::Json& j, const Type& v);          \
    void json_write(::Engine::JsonWriter& w, const Type& v); \
    void from_json(const ::Engine::Json& j, Type& v);
