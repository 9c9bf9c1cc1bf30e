/*
 * Makes tasks from prototypes by drawing a target and a reward and scaling them by difficulty.
 * BuildTable has to run once the configuration is loaded and before generation: it fills the table
 * for lookup by UID and the list for random picks, neither of which is in the JSON. Both set
 * generators end in GenerateNewFromProto, which works on a copy of the prototype.
 */
#include "progression/TaskConfigSO.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Plumora {

void TaskConfigSO::BuildTable() {
    DataTable.clear();
    AvailableTasks.clear();
    if (AllTasks.empty()) {
        Engine::Log::Error("Tasks config is empty!");
        return;
    }
    for (auto& proto : AllTasks) {
        if (!proto) continue;
        // The first prototype with a UID keeps the table entry. DISABLED ones enter the table as
        // well, so they can be asked for by UID.
        if (DataTable.count(proto->UID))
            Engine::Log::Error("Duplicated Tasks! " + proto->UID);
        else
            DataTable[proto->UID] = proto;
        if (proto->State != FTask::EState::DISABLED) AvailableTasks.push_back(proto);
    }
}

FTaskPtr TaskConfigSO::Get(const std::string& UID) const {
    auto it = DataTable.find(UID);
    return it == DataTable.end() ? nullptr : it->second;
}

namespace {
// m times a draw from [Amount, MaxAmount), to the nearest whole number and at least 1.
int Scaled(float m, const ItemPtr& range) {
    const int draw = range ? Engine::Random::Range(range->Amount, range->MaxAmount) : 0;
    // Multiplier 1.5 and draw 4 give 6; 0.1 and 4 give 0.4, which rounds to 0 and is lifted to 1.
    // A missing range also ends as 1.
    return std::max(1, Engine::RoundToInt(static_cast<double>(m) * draw));
}
}  // namespace

FTaskPtr TaskConfigSO::GenerateNewFromProto(const FTaskPtr& Prototype, FTask::EDifficulty Dificulty, int Index) const {
    if (!Prototype) {
        Engine::Log::Error("Unable to generate task!");
        return nullptr;
    }
    const auto d = static_cast<std::size_t>(Dificulty);
    // A difficulty without an entry gets multipliers of 0, so target and reward both come out as
    // 1.
    const Engine::Vec2 m = d < DifficultyMultipliers.size() ? DifficultyMultipliers[d] : Engine::Vec2{0, 0};
    // In a prototype Amount and MaxAmount bound the draw; in the task made from it, Progress holds
    // the count and the target.
    const int target = Scaled(m.x, Prototype->Progress);
    const int reward = Scaled(m.y, Prototype->Reward);
    auto task = std::make_shared<FTask>(*Prototype);
    if (!task->Progress) task->Progress = std::make_shared<Item>();
    task->Progress->Amount = 0;
    task->Progress->MaxAmount = target;
    if (!task->Reward) task->Reward = std::make_shared<Item>();
    task->Reward->Amount = reward;
    task->Reward->MaxAmount = reward;
    task->State = FTask::EState::NEW;
    task->Difficulty = Dificulty;
    task->Index = Index;
    return task;
}

FTaskPtr TaskConfigSO::GenerateByDifficulty(FTask::EDifficulty Difficulty, int Index) const {
    if (AvailableTasks.empty()) return nullptr;
    // The upper bound is excluded, which keeps pick a valid index. Earlier picks stay available,
    // so a set can hold the same task twice.
    const int pick = Engine::Random::Range(0, static_cast<int>(AvailableTasks.size()));
    return GenerateNewFromProto(AvailableTasks[pick], Difficulty, Index);
}

FTaskPtr TaskConfigSO::GenerateByDifficulty(const std::string& UID, FTask::EDifficulty Difficulty, int Index) const {
    // A UID missing from the table falls back to a random pick, so the slot can still be filled.
    if (auto proto = Get(UID)) return GenerateNewFromProto(proto, Difficulty, Index);
    return GenerateByDifficulty(Difficulty, Index);
}

std::vector<FTaskPtr> TaskConfigSO::GenerateForNewUser() const {
    std::vector<FTaskPtr> tasks;
    int index = 0;
    // index grows even when a slot yields no task, so later tasks keep the Index of their place in
    // the pack.
    for (auto& uid : FirstTasksPack)
        if (auto t = GenerateByDifficulty(uid, FTask::EDifficulty::EASY, index++)) tasks.push_back(t);
    return tasks;
}

std::optional<std::vector<FTaskPtr>> TaskConfigSO::GenerateNewTasks() const {
    // No blueprint is a failure and answers nullopt; a blueprint with no tasks to draw from
    // answers an empty list.
    if (!TasksDifficultiesBlueprint || TasksDifficultiesBlueprint->empty()) {
        Engine::Log::Error("Unable to generate new tasks!");
        return std::nullopt;
    }
    std::vector<FTaskPtr> tasks;
    int index = 0;
    for (auto d : *TasksDifficultiesBlueprint)
        if (auto t = GenerateByDifficulty(d, index++)) tasks.push_back(t);
    return tasks;
}

ENGINE_JSON_DEFINE(TaskConfigSO, AllTasks, RewardRoadConfig, DifficultyMultipliers, TasksDifficultiesBlueprint,
                   FirstTasksPack)

}  // namespace Plumora
