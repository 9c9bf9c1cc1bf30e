/*
 * Turns game events into progress on daily tasks. The factory picks a task type by ImplUID and
 * gives it the state to advance; the task then listens to the combat mode or the loot box
 * controller while subscribed. Both listeners end in Count, which updates the progress, tallies
 * completions on the factory and has the task master save.
 */
#include "game/KordanTasks.h"

#include "combat/CombatGameMode.h"
#include "lootbox/LootBoxController.h"
#include "progression/ATaskMaster.h"

namespace Kordan {
using Plumora::FTask;

void KordanTaskImplementation::Count(int Delta) {
    if (!CurrentTaskState) return;
    // Read before the update so that only the step into COMPLETE is tallied; further events on a
    // finished task leave CompletedTasks alone.
    const bool bWasComplete = CurrentTaskState->State == FTask::EState::COMPLETE;
    UpdateProgress(Delta);
    if (!bWasComplete && CurrentTaskState->State == FTask::EState::COMPLETE)
        if (auto f = Factory.lock()) ++f->CompletedTasks;
    if (auto* master = MyMaster.Get()) master->Save();
}

void CombatsTask::ToggleSubscrptionToEvents(bool bSubscribe) {
    if (bSubscribe) {
        // An existing subscription is kept, so a repeated call can't count one combat twice.
        // Without a combat mode nothing is subscribed, and a later call may try again.
        if (Mode || !CombatGameMode::Exist()) return;
        Mode = Engine::Ref<CombatGameMode>(CombatGameMode::I());
        Mode->EventOnCombatEnd.Add(this, &CombatsTask::CGM_EventOnCombatEnd);
    } else {
        if (auto* m = Mode.Get()) m->EventOnCombatEnd.Remove(this, &CombatsTask::CGM_EventOnCombatEnd);
        Mode.Reset();
    }
}

void CombatsTask::CGM_EventOnCombatEnd(const CombatEndData& CED) {
    if (!bWinsOnly || CED.bWin) Count(1);
}

void BoxesOpenedTask::ToggleSubscrptionToEvents(bool bSubscribe) {
    if (bSubscribe) {
        if (Subscribed || !Boxes) return;
        Subscribed = Boxes;
        Subscribed->EventOnLootBoxOpenReward.Add(this, &BoxesOpenedTask::LBCtr_EventOnLootBoxOpenReward);
    } else {
        // The controller may be gone by now; the reference is cleared either way, which allows a
        // new subscription.
        if (auto* b = Subscribed.Get())
            b->EventOnLootBoxOpenReward.Remove(this, &BoxesOpenedTask::LBCtr_EventOnLootBoxOpenReward);
        Subscribed.Reset();
    }
}

void BoxesOpenedTask::LBCtr_EventOnLootBoxOpenReward(std::shared_ptr<FLootBox>, int Amount,
                                                     const std::vector<std::shared_ptr<Plumora::Item>>&) {
    // Advances by the opened amount, not by one for each event.
    Count(Amount);
}

bool KordanTaskFactory::Knows(const std::string& ImplUID) {
    for (const char* k : Known)
        if (ImplUID == k) return true;
    return false;
}

std::shared_ptr<Plumora::ATaskImplementation> KordanTaskFactory::GetImplementation(
    const Plumora::FTaskPtr& InitialState) {
    if (!InitialState) return nullptr;
    std::shared_ptr<KordanTaskImplementation> impl;
    const std::string& id = InitialState->ImplUID;
    if (id == CombatsFought)
        impl = std::make_shared<CombatsTask>(false);
    else if (id == CombatsWon)
        impl = std::make_shared<CombatsTask>(true);
    else if (id == BoxesOpened) {
        auto boxes = std::make_shared<BoxesOpenedTask>();
        boxes->Boxes = Boxes;
        impl = boxes;
    }
    // An ImplUID that matches no task type gives null, which the caller must expect.
    if (!impl) return nullptr;
    impl->CurrentTaskState = InitialState;
    // Held weakly, so a task doesn't keep the factory alive; the factory itself must be owned by a
    // shared_ptr for this to work.
    impl->Factory = weak_from_this();
    return impl;
}

}  // namespace Kordan
