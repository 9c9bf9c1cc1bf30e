/*
 * Holds the task record, the set's lookup and expiry, and their JSON forms. Copying a task gives
 * it its own items, while a set shares its tasks by pointer, so a counter holding one changes what
 * is saved next. to_json and json_write have to keep the same fields, which from_json reads back.
 */
#include "progression/FTask.h"

#include <fmt/format.h>

#include <tuple>

#include "engine/core/Json.h"
#include "progression/AProgress.h"

namespace Plumora {

FTask::FTask(const FTask& other) { *this = other; }

// Sharing Progress and Reward instead would let the amounts set on a generated task overwrite the
// prototype it was copied from.
FTask& FTask::operator=(const FTask& other) {
    if (this == &other) return *this;
    Index = other.Index;
    UID = other.UID;
    ImplUID = other.ImplUID;
    State = other.State;
    Difficulty = other.Difficulty;
    Progress = Item::Clone(other.Progress);
    Reward = Item::Clone(other.Reward);
    return *this;
}

const char* StateName(FTask::EState State) {
    switch (State) {
        case FTask::EState::DISABLED:
            return "DISABLED";
        case FTask::EState::NEW:
            return "NEW";
        case FTask::EState::IDLE:
            return "IDLE";
        case FTask::EState::COMPLETE:
            return "COMPLETE";
        case FTask::EState::REWARD_CLAIMED:
            return "REWARD_CLAIMED";
    }
    return "UNKNOWN";
}

std::string FTask::ToString() const {
    return fmt::format("Task {} {} ({}) {} {}/{}", Index, UID, ImplUID, StateName(State),
                       Progress ? Progress->Amount : 0, Progress ? Progress->MaxAmount : 0);
}

// Matches the Index field, not the position in Data, because generation can leave gaps: if slot 1
// yields no task, Data[1] holds Index 2.
FTaskPtr FUserTasks::Get(int Index) const {
    for (auto& t : Data)
        if (t && t->Index == Index) return t;
    return nullptr;
}

// NewTask's own Index isn't changed, so it must already equal Index or later lookups miss it.
bool FUserTasks::ReplaceTask(int Index, const FTaskPtr& NewTask) {
    for (auto& t : Data)
        if (t && t->Index == Index) {
            t = NewTask;
            return true;
        }
    return false;
}

bool FUserTasks::Valid() const {
    if (Data.empty() || Created.IsZero()) return false;
    const Engine::DateTime today = Engine::WallClock::UtcNow();
    const auto dayOf = [](const Engine::DateTime& d) { return std::make_tuple(d.Year(), d.Month(), d.Day()); };
    // Tuples compare year, then month, then day, so (2023, 12, 31) comes before (2024, 1, 1). A
    // set made at 23:59 UTC expires a minute later.
    if (dayOf(Created) < dayOf(today)) return false;
    for (auto& t : Data)
        if (!t || !t->Valid()) return false;
    return true;
}

ENGINE_JSON_DEFINE(FTask, Index, UID, ImplUID, State, Difficulty, Progress, Reward)

void to_json(Engine::Json& j, const FUserTasks& v) {
    j = Engine::Json::object();
    j["Data"] = v.Data;
    // Date-times are kept in the ISO 8601 round-trip form.
    j["Created"] = v.Created.ToIso8601();
}
void json_write(Engine::JsonWriter& w, const FUserTasks& v) {
    w.BeginObject();
    w.Field("Data", v.Data);
    w.Field("Created", v.Created.ToIso8601());
    w.EndObject();
}
void from_json(const Engine::Json& j, FUserTasks& v) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FUserTasks", &j);
    Engine::JsonReadField(j, "Data", v.Data);
    auto it = j.find("Created");
    // A record without Created still loads; as long as the date is zero, Valid rejects the set.
    if (it == j.end() || it->is_null()) return;
    auto parsed = Engine::DateTime::ParseIso8601(it->get<std::string>());
    if (!parsed) throw Engine::Json::other_error::create(501, "not an ISO 8601 date-time: " + it->dump(), &j);
    v.Created = *parsed;
}

}  // namespace Plumora
