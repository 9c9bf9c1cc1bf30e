/*
 * Runs a set of daily tasks: loads or generates it, starts the counters the factory offers for
 * unfinished tasks and feeds claimed rewards to the road as points. BeginPlay has to come first,
 * since it creates SaveData and the road that the other calls use. Counters change the shared task
 * records directly. The set and the road are stored under separate keys.
 */
#include "progression/ATaskMaster.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace Plumora {

std::string ATaskMaster::SaveKey() const { return Constants::SaveKeys::TaskMasterKey; }

std::shared_ptr<FUserTasks> ATaskMaster::Load(const std::string& Key) {
    return Persistence::GetEncrypted<std::shared_ptr<FUserTasks>>(Key, nullptr);
}

void ATaskMaster::RestartRoad(AProgress& Road) {
    // Init leaves ClaimedReward alone and ClaimReward can't lower it, so it is reset by hand.
    Road.Init(0);
    Road.ClaimedReward = -1;
}

void ATaskMaster::BeginPlay(std::shared_ptr<TaskImplementationFactory> InFactory) {
    Factory = std::move(InFactory);
    SaveData = Load(SaveKey());
    if (!SaveData || !SaveData->Valid()) {
        // Any stored set, even an invalid one, marks a returning player, who gets the regular set
        // and not the first pack. If generation yields nothing the set stays empty, Valid rejects
        // it, and the next start tries again.
        const bool bStored = SaveData != nullptr;
        SaveData = std::make_shared<FUserTasks>();
        if (AllTasks) {
            if (!bStored)
                SaveData->Data = AllTasks->GenerateForNewUser();
            else
                SaveData->Data = AllTasks->GenerateNewTasks().value_or(std::vector<FTaskPtr>{});
        }
        SaveData->Created = Engine::WallClock::UtcNow();
        // Written at once: a restart the same day must find this set, not draw another.
        Persistence::SaveEncrypted(SaveKey(), *SaveData);
    }

    if (SaveData) {
        auto road = std::make_shared<AProgress>();
        road->Config = AllTasks ? AllTasks->RewardRoadConfig : nullptr;
        road->Init(0);
        road->Load();
        // The whole road is claimed: with 5 levels, the last index 4 gives 4 + 1 == 5. The restart
        // stays in memory until the next Save.
        if (road->LevelCount() > 0 && road->ClaimedReward + 1 == road->LevelCount()) RestartRoad(*road);
        SaveData->RewardRoad = road;
    } else {
        Engine::Log::Error("Unablt to init Reward Road for tasks!", gameObject());
    }

    // A repeated BeginPlay would otherwise leave the earlier counters running beside the new ones.
    EndImplementations();
    for (auto& task : SaveData->Data)
        if (task && (task->State == FTask::EState::NEW || task->State == FTask::EState::IDLE))
            StartImplementation(task);
}

// The factory has to set CurrentTaskState on what it returns: nothing here does, and ReplaceTask
// finds the counter through it.
void ATaskMaster::StartImplementation(const FTaskPtr& Task) {
    if (!Factory) return;
    auto impl = Factory->GetImplementation(Task);
    if (!impl) return;
    ActiveTasks.push_back(impl);
    impl->BeginPlay(this);
    impl->EventOnTaskProgressChange.Add(this, &ATaskMaster::Impl_EventOnTaskProgressChange);
}

void ATaskMaster::Impl_EventOnTaskProgressChange(FTaskPtr Task) { EventTaskProgress.Invoke(Task); }

ItemPtr ATaskMaster::ClaimReward(int TaskIndex) {
    FTaskPtr task = SaveData ? SaveData->Get(TaskIndex) : nullptr;
    if (!task) {
        Engine::Log::Error(fmt::format("Unable to claim reward on task Index: {0}", TaskIndex));
        return nullptr;
    }
    if (task->State != FTask::EState::COMPLETE) {
        Engine::Log::Error(fmt::format("Unable to get reward! Wrong state: {0}", StateName(task->State)));
        return nullptr;
    }
    // The state changes before the road is fed, so a second call fails the check above. A task
    // without a Reward is still marked and saved, and then the answer is nullptr, just as on
    // failure.
    task->State = FTask::EState::REWARD_CLAIMED;
    if (auto* road = Road(); road && task->Reward) road->ReportProgress(task->Reward->Amount);
    Save();
    return task->Reward;
}

FTaskPtr ATaskMaster::ReplaceTask(int Index) {
    FTaskPtr old = SaveData ? SaveData->Get(Index) : nullptr;
    if (!old) return nullptr;
    // Finding no counter is logged but doesn't stop the replacement: a task already COMPLETE at
    // BeginPlay was never given one.
    auto it = std::find_if(ActiveTasks.begin(), ActiveTasks.end(), [&](const auto& impl) {
        return impl && impl->CurrentTaskState && impl->CurrentTaskState->Index == Index;
    });
    if (it != ActiveTasks.end()) {
        (*it)->EventOnTaskProgressChange.Remove(this, &ATaskMaster::Impl_EventOnTaskProgressChange);
        (*it)->EndPlay();
        ActiveTasks.erase(it);
    } else {
        Engine::Log::Error(fmt::format("Unable to remove task implementatino for: {0}", old->ToString()));
    }
    FTaskPtr fresh = AllTasks ? AllTasks->GenerateByDifficulty(old->Difficulty, Index) : nullptr;
    if (!fresh || !SaveData->ReplaceTask(Index, fresh)) {
        Engine::Log::Error(fmt::format("Uanble to replace task! {0}", old->ToString()));
        return nullptr;
    }
    StartImplementation(fresh);
    Save();
    return fresh;
}

bool ATaskMaster::ClaimRewardRoad(int Index) {
    AProgress* road = Road();
    if (!road) return false;
    road->ClaimReward(Index);
    // Index 2 finishes a road of 3 levels; the restart also drops the points collected so far.
    if (road->LevelCount() > 0 && road->ClaimedReward + 1 >= road->LevelCount()) {
        Engine::Log::Warning("Init new reward road!");
        RestartRoad(*road);
        return true;
    }
    return false;
}

void ATaskMaster::Save() {
    if (!SaveData) return;
    Persistence::SaveEncrypted(SaveKey(), *SaveData);
    if (SaveData->RewardRoad) SaveData->RewardRoad->Save();
}

void ATaskMaster::EndImplementations() {
    // The list is emptied first, so a call made during EndPlay, or the later one from the
    // destructor, finds nothing left to end.
    auto ending = std::move(ActiveTasks);
    ActiveTasks.clear();
    for (auto& impl : ending) {
        if (!impl) continue;
        impl->EventOnTaskProgressChange.Remove(this, &ATaskMaster::Impl_EventOnTaskProgressChange);
        impl->EndPlay();
    }
}

void ATaskMaster::OnDestroy() { EndImplementations(); }

// An object torn down without its destroy hook still leaves no implementation listening.
ATaskMaster::~ATaskMaster() { EndImplementations(); }

}  // namespace Plumora
