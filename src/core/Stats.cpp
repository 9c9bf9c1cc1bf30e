/*
 * Keeps named numbers and texts in two optional maps and stores them as one JSON record, with a
 * copy, through Persistence. BeginPlay loads the record or makes a fresh one, and the typed
 * accessors then work on that object in memory; integers share the float map and dates share the
 * string map. Changes reach the store when Save is called. While no stats are loaded, getters and
 * setters answer zero or empty values and Save does nothing.
 */
#include "core/Stats.h"

#include <algorithm>
#include <cmath>

#include "core/Bounds.h"
#include "core/JsonFloat.h"
#include "core/Persistence.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Plumora {

// Load falls back to this when neither the record nor its copy gives stats. The new object exists
// in memory alone until the next Save.
std::shared_ptr<FStats> FStats::New() {
    auto s = std::make_shared<FStats>();
    s->FloatData.emplace();
    (*s->FloatData)["SomeNumber"] = 123.f;
    s->StringData.emplace();
    (*s->StringData)["DateTime_Created"] = Engine::WallClock::UtcNow().ToGeneralString();
    Engine::Log::Warning("New stats!");
    return s;
}

// An empty id stores nothing and returns 0, whatever NewValue was. The map is created by the first
// write.
float FStats::SetFloatStat(const std::string& UID, float NewValue) {
    if (UID.empty()) return 0;
    if (!FloatData) FloatData.emplace();
    return (*FloatData)[UID] = NewValue;
}

float FStats::GetFloat(const std::string& UID) const {
    if (UID.empty() || !FloatData) return 0;
    // Looked up with find so that reading an unknown id adds no entry; the caller cannot tell it
    // from a stored 0.
    auto it = FloatData->find(UID);
    return it == FloatData->end() ? 0.f : it->second;
}

std::string FStats::SetStringStat(const std::string& UID, const std::string& NewValue) {
    if (UID.empty()) return {};
    if (!StringData) StringData.emplace();
    return (*StringData)[UID] = NewValue;
}

std::string FStats::GetString(const std::string& UID) const {
    if (UID.empty() || !StringData) return {};
    auto it = StringData->find(UID);
    return it == StringData->end() ? std::string() : it->second;
}

// An unknown id counts from 0: a Delta of 2.5 gives 2.5 at first and 5 the second time.
float FStats::DeltaStat(const std::string& UID, float Delta) { return SetFloatStat(UID, GetFloat(UID) + Delta); }

// An absent map is written as null and an empty one as {}, a difference from_json restores.
void to_json(Engine::Json& j, const FStats& s) {
    j = Engine::Json::object();
    if (s.FloatData) {
        Engine::Json f = Engine::Json::object();
        for (auto& [k, v] : *s.FloatData) f[k] = JsonFloat(v);
        j["FloatData"] = std::move(f);
    } else {
        j["FloatData"] = nullptr;
    }
    if (s.StringData) {
        Engine::Json t = Engine::Json::object();
        for (auto& [k, v] : *s.StringData) t[k] = v;
        j["StringData"] = std::move(t);
    } else {
        j["StringData"] = nullptr;
    }
}

// Streams the same shape as to_json without building a tree. A field changed in one must change in
// the other and in from_json.
void json_write(Engine::JsonWriter& w, const FStats& s) {
    w.BeginObject();
    w.Key("FloatData");
    if (s.FloatData) {
        w.BeginObject();
        for (auto& [k, v] : *s.FloatData) w.Field(k, JsonFloat(v));
        w.EndObject();
    } else {
        w.Null();
    }
    w.Field("StringData", s.StringData);
    w.EndObject();
}

void from_json(const Engine::Json& j, FStats& s) {
    // Persistence catches this while reading, treats the record as unreadable and turns to the
    // copy.
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FStats", &j);
    // Cleared first, so a key that is missing or null leaves its map absent instead of keeping old
    // entries.
    s.FloatData.reset();
    s.StringData.reset();
    if (auto it = j.find("FloatData"); it != j.end() && !it->is_null()) {
        s.FloatData.emplace();
        for (auto& [k, v] : it->items()) {
            // Read wide and held within float, so a huge saved number cannot overflow the cast.
            const double d = v.get<double>();
            (*s.FloatData)[k] = std::isnan(d) ? 0.f : static_cast<float>(std::clamp(d, -3.0e38, 3.0e38));
        }
    }
    if (auto it = j.find("StringData"); it != j.end() && !it->is_null()) {
        s.StringData.emplace();
        for (auto& [k, v] : it->items()) {
            // Asking a null for a string would throw and cost the whole record, so just this entry
            // is dropped.
            if (v.is_null()) continue;
            (*s.StringData)[k] = v.get<std::string>();
        }
    }
}

void Stats::BeginPlay(const std::string& StatsSaveKey) {
    MySaveKey = StatsSaveKey;
    MyStats = Load(StatsSaveKey);
}

std::shared_ptr<FStats> Stats::Load(const std::string& SaveKey) {
    auto loaded = Persistence::GetEncryptedKept<std::shared_ptr<FStats>>(SaveKey, nullptr);
    if (!loaded) return FStats::New();
    if (loaded->FloatData)
        for (auto& [name, value] : *loaded->FloatData) {
            // Counters of the game never go below zero; any stat stays where a float counts exactly.
            const bool bCounter = name == Constants::UserStats::TotalCombats ||
                                  name == Constants::UserStats::TotalWins ||
                                  name == Constants::UserStats::WinsTillReward;
            // A negative TotalWins becomes 0, while a stat outside the three counters may stay
            // negative. The correction is made in memory and stored by the next Save.
            value =
                Bounds::Clamp(value, bCounter ? 0.f : -Bounds::MaxCounter, Bounds::MaxCounter, "Saved stat " + name);
        }
    return loaded;
}

void Stats::Save() {
    // The result is not passed on: a write the store refuses stays queued in Persistence, which
    // retries it at the next save.
    if (MyStats) Persistence::SaveEncryptedKept(MySaveKey, *MyStats);
}

int Stats::Set_INT(const std::string& Key, int Value) {
    if (!MyStats) return 0;
    // Returns what the float kept, not Value itself: above 16777216 not every integer fits, so
    // 16777217 comes back as 16777216.
    return Engine::RoundToInt(MyStats->SetFloatStat(Key, static_cast<float>(Value)));
}

int Stats::Get_INT(const std::string& Key) const {
    if (!MyStats) return 0;
    // Held within int, so no stored value can make the conversion overflow.
    return Engine::RoundToInt(Bounds::Clamp(MyStats->GetFloat(Key), -2.0e9f, 2.0e9f, "Stat " + Key));
}

float Stats::Set_FLOAT(const std::string& Key, float Value) {
    return MyStats ? MyStats->SetFloatStat(Key, Value) : 0.f;
}
float Stats::Get_FLOAT(const std::string& Key) const { return MyStats ? MyStats->GetFloat(Key) : 0.f; }
std::string Stats::Set_STRING(const std::string& Key, const std::string& Value) {
    return MyStats ? MyStats->SetStringStat(Key, Value) : std::string();
}
std::string Stats::Get_STR(const std::string& Key) const { return MyStats ? MyStats->GetString(Key) : std::string(); }

Engine::DateTime Stats::Set_DT(const std::string& Key, const Engine::DateTime& Value) {
    if (!MyStats) return {};
    std::string stored = MyStats->SetStringStat(Key, Value.ToGeneralString());
    // Parsed back from the stored text, so the caller gets the same precision that Get_DT will
    // give later.
    return Engine::DateTime::ParseGeneral(stored).value_or(Engine::DateTime());
}

Engine::DateTime Stats::Get_DT(const std::string& Key) const {
    if (!MyStats) return {};
    std::string text = MyStats->GetString(Key);
    if (text.empty()) return {};
    // Text that is no date answers the same default DateTime as a missing stat.
    return Engine::DateTime::ParseGeneral(text).value_or(Engine::DateTime());
}

}  // namespace Plumora
