// LootBoxController: the player's row of loot box slots, a child service of CGame. It loads
// the slots, raises EventOnInitDone once, and runs the 1-second tick while the lobby is open.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "lootbox/FLootBox.h"

namespace Kordan {

class LootBoxController : public Engine::Component {
public:
    std::string SaveFileKey = "LootBoxesKey";
    Engine::Event<const FLootBoxStore&> EventOnInitDone;
    Engine::Event<const FLootBoxStore&> EventOnUpdate;
    Engine::Event<std::shared_ptr<FLootBox>, int, const std::vector<std::shared_ptr<Plumora::Item>>&> EventOnLootBoxOpenReward;
    FLootBoxStore PlayerBoxes;

    void BeginPlay();
    void ToggleTickCoroutine(bool bNewTickFlag);
    bool IsTicking() const { return tick_.Running(); }
    // Slot number the box went to, or -1 when no slot is free.
    int AddBox(const std::string& NewBoxUID);
    void StartOpen(int SlotNum);
    std::shared_ptr<FLootBox> GetMyBox(int SlotNum) const;
    int FreeSlotIndex() const;

private:
    Engine::Routine TickRoutine();
    void Tick();
    Engine::RoutineHandle tick_;
    bool initialised_ = false;
};

}  // namespace Kordan
