/*
 * Writes a grid cell to JSON, as a value or through a writer, with the same three fields, and
 * reads back x and y.
 */
#include "car/Vec2Int.h"

#include "core/JsonFloat.h"
#include "engine/core/Json.h"

namespace Kordan {

void to_json(Engine::Json& j, const Vec2Int& v) {
    j = Engine::Json::object();
    j["x"] = v.x;
    j["y"] = v.y;
    // Derived from x and y: cell (3, 4) gives 5.
    j["magnitude"] = Plumora::JsonFloat(v.magnitude());
}
void json_write(Engine::JsonWriter& w, const Vec2Int& v) {
    w.BeginObject();
    w.Field("x", v.x);
    w.Field("y", v.y);
    w.Field("magnitude", Plumora::JsonFloat(v.magnitude()));
    w.EndObject();
}
void from_json(const Engine::Json& j, Vec2Int& v) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for a slot", &j);
    Engine::JsonReadField(j, "x", v.x);
    Engine::JsonReadField(j, "y", v.y);
}

}  // namespace Kordan
