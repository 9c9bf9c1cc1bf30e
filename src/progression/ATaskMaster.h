// progression/: the framework's reward road (AProgress over ProgressConfigSO) and its daily
// tasks (ATaskMaster over TaskConfigSO, FUserTasks, FTask), counted by implementations that
// the game supplies through a TaskImplementationFactory. It sits beside lootbox/ and reaches
// neither the combat nor the game: a scene that wants tasks starts the master with its
// factory.
//
// ATaskMaster: the day's tasks of one scene (not kept across scene loads). BeginPlay loads
// the saved set or generates a new one (the first set of a new player, or a new set once the
// saved one is from an earlier UTC day), starts the road and an implementation per counting
// task. Claiming a complete task pays it once and feeds its reward's amount to the road.
//
// Rules:
// - A set is generated only when none is stored or the stored one has expired; a clock moved
//   backwards keeps the stored set (its day is not before today).
// - A task pays once: only a COMPLETE task can be claimed, and claiming makes it REWARD_CLAIMED.
// - Counting saves nothing by itself; ClaimReward and ReplaceTask save at once.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/AManager.h"
#include "core/Item.h"
#include "engine/core/Event.h"
#include "progression/AProgress.h"
#include "progression/ATaskImplementation.h"
#include "progression/FTask.h"
#include "progression/TaskConfigSO.h"
#include "progression/TaskImplementationFactory.h"

namespace Plumora {

class ATaskMaster : public AManager<ATaskMaster> {
public:
    std::shared_ptr<TaskConfigSO> AllTasks;
    std::vector<std::shared_ptr<ATaskImplementation>> ActiveTasks;
    std::shared_ptr<FUserTasks> SaveData;
    std::shared_ptr<TaskImplementationFactory> Factory;
    Engine::Event<FTaskPtr> EventTaskProgress;

    virtual std::string SaveKey() const;
    virtual void BeginPlay(std::shared_ptr<TaskImplementationFactory> InFactory);
    // Puts a new task of the same difficulty at that index; none when there is no such task.
    virtual FTaskPtr ReplaceTask(int Index);
    // The reward of a COMPLETE task (the caller grants it); none otherwise.
    virtual ItemPtr ClaimReward(int TaskIndex);
    virtual void Save();

    // Marks the road's rewards claimed up to Index; true when that finished the road and a
    // new one started. Nothing is saved here.
    bool ClaimRewardRoad(int Index);
    static std::shared_ptr<FUserTasks> Load(const std::string& Key);

    // The road of the current set, or nullptr before BeginPlay.
    AProgress* Road() const { return SaveData ? SaveData->RewardRoad.get() : nullptr; }

    void OnDestroy() override;
    ~ATaskMaster() override;

private:
    // Ends and forgets every running implementation.
    void EndImplementations();
    void StartImplementation(const FTaskPtr& Task);
    void Impl_EventOnTaskProgressChange(FTaskPtr Task);
    static void RestartRoad(AProgress& Road);
};

}  // namespace Plumora
