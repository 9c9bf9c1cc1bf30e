// ATaskImplementation: the base of the code that counts one task's progress. The task record
// is shared with the saved set, so counting changes what the next save writes.
#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "progression/FTask.h"

namespace Plumora {

class ATaskMaster;

class ATaskImplementation {
public:
    virtual ~ATaskImplementation() = default;

    FTaskPtr CurrentTaskState;
    Engine::Ref<ATaskMaster> MyMaster;
    Engine::Event<FTaskPtr> EventOnTaskProgressChange;

    // Remembers the master and subscribes to the game's events.
    virtual void BeginPlay(ATaskMaster* Master);
    // Unsubscribes.
    virtual void EndPlay();
    // Counts Delta while the task is NEW, IDLE or COMPLETE; reaching the target completes it.
    // Nothing is saved here.
    virtual void UpdateProgress(int Delta);
    // A game implementation subscribes here to what it counts.
    virtual void ToggleSubscrptionToEvents(bool bSubscribe);
};

}  // namespace Plumora
