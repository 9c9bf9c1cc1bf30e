// TaskConfigSO: the designers' task configuration and the generator of the day's sets: the
// prototypes (whose Progress and Reward give amount ranges, upper end excluded), the road fed
// by claimed tasks, a multiplier pair per difficulty (x scales the target, y the reward), the
// difficulties of a day's set and the very first set of a new player.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"
#include "progression/FTask.h"
#include "progression/ProgressConfigSO.h"

namespace Plumora {

class TaskConfigSO {
public:
    std::vector<FTaskPtr> AllTasks;
    std::shared_ptr<ProgressConfigSO> RewardRoadConfig;
    std::vector<Engine::Vec2> DifficultyMultipliers;
    std::optional<std::vector<FTask::EDifficulty>> TasksDifficultiesBlueprint;
    std::vector<std::string> FirstTasksPack;

    // Builds the UID table and the drawable prototypes; run once the asset is read.
    void BuildTable();

    std::vector<FTaskPtr> GenerateForNewUser() const;
    // None (logged) without a blueprint.
    std::optional<std::vector<FTaskPtr>> GenerateNewTasks() const;
    FTaskPtr Get(const std::string& UID) const;
    FTaskPtr GenerateByDifficulty(FTask::EDifficulty Difficulty, int Index) const;
    FTaskPtr GenerateByDifficulty(const std::string& UID, FTask::EDifficulty Difficulty, int Index) const;
    FTaskPtr GenerateNewFromProto(const FTaskPtr& Prototype, FTask::EDifficulty Dificulty, int Index) const;

    const std::vector<FTaskPtr>& Available() const { return AvailableTasks; }

private:
    std::vector<FTaskPtr> AvailableTasks;
    std::map<std::string, FTaskPtr> DataTable;
};

ENGINE_JSON_DECLARE(TaskConfigSO)

}  // namespace Plumora
