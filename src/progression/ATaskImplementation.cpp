/*
 * Counts progress on one shared task record and tells listeners after each accepted change.
 * BeginPlay and EndPlay switch the subscription through ToggleSubscrptionToEvents, which does
 * nothing in the base, so a derived class connects the events that lead to UpdateProgress.
 * CurrentTaskState has to be set from outside; until then UpdateProgress returns at once.
 */
#include "progression/ATaskImplementation.h"

#include "engine/core/Log.h"
#include "progression/ATaskMaster.h"
#include "progression/TaskImplementationFactory.h"

namespace Plumora {

std::shared_ptr<ATaskImplementation> TaskImplementationFactory::GetImplementation(const FTaskPtr&) { return nullptr; }

void ATaskImplementation::BeginPlay(ATaskMaster* Master) {
    MyMaster = Engine::Ref<ATaskMaster>(Master);
    ToggleSubscrptionToEvents(true);
}

void ATaskImplementation::EndPlay() { ToggleSubscrptionToEvents(false); }

void ATaskImplementation::ToggleSubscrptionToEvents(bool) {}

void ATaskImplementation::UpdateProgress(int Delta) {
    if (!CurrentTaskState) return;
    using S = FTask::EState;
    const S s = CurrentTaskState->State;
    // A COMPLETE task keeps counting past its target: 4 of 5 plus 2 becomes 6 and COMPLETE, and a
    // later negative Delta doesn't undo that state.
    if (s != S::NEW && s != S::IDLE && s != S::COMPLETE) return;
    if (Delta < 0) Engine::Log::Error("Negative progress? Is it right?");
    if (!CurrentTaskState->Progress) CurrentTaskState->Progress = std::make_shared<Item>();
    auto& p = *CurrentTaskState->Progress;
    p.Amount += Delta;
    if (p.Amount >= p.MaxAmount) CurrentTaskState->State = S::COMPLETE;
    EventOnTaskProgressChange.Invoke(CurrentTaskState);
}

}  // namespace Plumora
