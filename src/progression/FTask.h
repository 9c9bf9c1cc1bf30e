// FTask: one task of the day's set (do something a number of times), and FUserTasks, the
// saved set with the moment it was generated. A set expires at midnight UTC.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/core/DateTime.h"
#include "engine/core/JsonFwd.h"

namespace Plumora {

class AProgress;

struct FTask {
    enum class EState { DISABLED = 0, NEW = 1, IDLE = 2, COMPLETE = 3, REWARD_CLAIMED = 4 };
    enum class EDifficulty { EASY = 0, MEDIUM = 1, HARD = 2, VERY_HARD = 3 };

    int Index = 0;
    std::string UID;
    std::string ImplUID;
    EState State = EState::DISABLED;
    EDifficulty Difficulty = EDifficulty::EASY;
    ItemPtr Progress;  // Amount counted so far of MaxAmount
    ItemPtr Reward;    // Amount = MaxAmount = what it pays

    FTask() = default;
    // A copy of every field, with new Progress and Reward items.
    FTask(const FTask& other);
    FTask& operator=(const FTask& other);
    FTask(FTask&&) noexcept = default;
    FTask& operator=(FTask&&) noexcept = default;

    bool Valid() const { return !UID.empty() && Progress != nullptr; }
    // "Task <Index> <UID> (<ImplUID>) <State> <Progress>/<Target>".
    std::string ToString() const;
};
using FTaskPtr = std::shared_ptr<FTask>;

// The state's name, as written in the log.
const char* StateName(FTask::EState State);

struct FUserTasks {
    std::vector<FTaskPtr> Data;
    Engine::DateTime Created;  // UTC
    // The road fed by claimed tasks; rebuilt from its own keys at every start, so it is not
    // written with the record.
    std::shared_ptr<AProgress> RewardRoad;

    // The task whose Index is Index, or nullptr.
    FTaskPtr Get(int Index) const;
    // Puts NewTask where the task of that Index is; false when there is none.
    bool ReplaceTask(int Index, const FTaskPtr& NewTask);
    // A set made today (UTC) with a sound task in every entry.
    bool Valid() const;
};

ENGINE_JSON_DECLARE(FTask)
ENGINE_JSON_DECLARE(FUserTasks)

}  // namespace Plumora
