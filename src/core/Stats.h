// Stats: named lifetime counters ("TotalCombats", "TotalWins", ...). FStats is the saved
// record; the Stats component holds one and saves it scrambled under the key it started with.
//
// Rules:
// - Numbers are single-precision floats; integer stats live there too, so they are exact up
//   to 16,777,216 and read back rounded to the nearest, halves to even.
// - An empty stat name is never stored; reads of unknown names answer 0 or the empty text.
// - Names keep the order in which they were first set (the saved JSON keeps it too).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/ordered_map.hpp>

#include "core/Constants.h"
#include "engine/core/DateTime.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

namespace Plumora {

struct FStats {
    std::optional<nlohmann::ordered_map<std::string, float>> FloatData;
    std::optional<nlohmann::ordered_map<std::string, std::string>> StringData;

    // A fresh record: "SomeNumber" = 123 and "DateTime_Created" = now (UTC); logs "New stats!".
    static std::shared_ptr<FStats> New();

    float SetFloatStat(const std::string& UID, float NewValue);
    float GetFloat(const std::string& UID) const;
    std::string SetStringStat(const std::string& UID, const std::string& NewValue);
    std::string GetString(const std::string& UID) const;
    float DeltaStat(const std::string& UID, float Delta);
};

void to_json(Engine::Json& j, const FStats& s);
void json_write(Engine::JsonWriter& w, const FStats& s);
void from_json(const Engine::Json& j, FStats& s);

class Stats : public Engine::Component {
public:
    std::shared_ptr<FStats> MyStats;

    // Remembers the key and loads the record saved under it (a new one when none is).
    void BeginPlay(const std::string& StatsSaveKey);
    static std::shared_ptr<FStats> Load(const std::string& SaveKey);
    void Save();

    int Set_INT(const std::string& Key, int Value);
    int Get_INT(const std::string& Key) const;
    float Set_FLOAT(const std::string& Key, float Value);
    float Get_FLOAT(const std::string& Key) const;
    std::string Set_STRING(const std::string& Key, const std::string& Value);
    std::string Get_STR(const std::string& Key) const;
    // Stored as the general date-time text; the zero date when it cannot be read back.
    Engine::DateTime Set_DT(const std::string& Key, const Engine::DateTime& Value);
    Engine::DateTime Get_DT(const std::string& Key) const;

    const std::string& SaveKey() const { return MySaveKey; }

private:
    std::string MySaveKey;
};

}  // namespace Plumora

namespace Kordan {
using Plumora::FStats;
using Plumora::Stats;
}  // namespace Kordan
