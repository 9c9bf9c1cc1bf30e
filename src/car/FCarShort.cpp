/*
 * Gives a blueprint its design hash, its expansion into a full car and its JSON form.
 */
#include "car/FCarShort.h"

#include "car/KordanStatics.h"
#include "engine/core/Json.h"

namespace Kordan {

std::int32_t FCarShort::GetKindaUniqueCarID() const {
    std::string joined;
    if (PartsShort && !PartsShort->empty()) {
        for (auto& p : *PartsShort)
            if (p) joined += p->UID;
    } else {
        joined = "default";
    }
    // FNV-1a: deterministic across runs and platforms.
    std::uint32_t h = 2166136261u;
    // Read as unsigned char, because a signed byte from 128 up would extend its sign into the
    // upper bits of h and make the hash depend on the platform.
    for (unsigned char c : joined) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

FCar FCarShort::AsFCar() const {
    // AsFCar takes a shared pointer, so it gets a copy of this blueprint; a null answer becomes a
    // car without UID and parts.
    auto car = KordanStatics::AsFCar(std::make_shared<FCarShort>(*this));
    return car ? std::move(*car) : FCar();
}

void to_json(Engine::Json& j, const FCarShort& c) {
    j = Engine::Json::object();
    j["UID"] = c.UID;
    j["PartsShort"] = c.PartsShort;
    j["PartsCount"] = c.PartsCount();
}

void json_write(Engine::JsonWriter& w, const FCarShort& c) {
    w.BeginObject();
    w.Field("UID", c.UID);
    w.Field("PartsShort", c.PartsShort);
    w.Field("PartsCount", c.PartsCount());
    w.EndObject();
}

void from_json(const Engine::Json& j, FCarShort& c) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FCarShort", &j);
    Engine::JsonReadField(j, "UID", c.UID);
    Engine::JsonReadField(j, "PartsShort", c.PartsShort);
}

}  // namespace Kordan
