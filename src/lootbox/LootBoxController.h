// LootBoxController: the player's row of loot box slots, a child service of CGame kept for the
// whole run. It loads the slots and reconciles them with the configuration, puts won boxes
// into free slots, runs their real-time timers, opens ready boxes through its gacha and saves
// the row after every change.
//
// Rules:
// - Slot numbers count from 0. A slot is empty when it holds no box or a box with an empty UID.
// - A timer is the UTC moment its opening started (TimeLabel): elapsed seconds are always
//   recomputed from it, so boxes keep opening while the game is closed or the tick is off.
// - At most PlayerBoxes.SimultaneousOpeningBoxesCount non-supply boxes are OPENING at once;
//   supply boxes ignore the limit, never leave their slot and start over when opened.
// - Every change of a slot raises EventOnUpdate and is saved under SaveFileKey at once.
// - The controller never touches the inventory: EventOnLootBoxOpenReward hands the rolled
//   items to whoever listens (the game manager adds them and saves the profile).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "lootbox/FLootBox.h"
#include "lootbox/Gacha.h"
#include "lootbox/LootBoxConfigSO.h"
#include "services/CNotifications.h"

namespace Kordan {

class LootBoxController : public Engine::Component {
public:
    std::string SaveFileKey = "LootBoxesKey";
    // Raised once by BeginPlay, after the slots are loaded and reconciled.
    Engine::Event<const FLootBoxStore&> EventOnInitDone;
    // Raised after every change of a slot (add, state change, removal, ready), before the save.
    Engine::Event<const FLootBoxStore&> EventOnUpdate;
    // (opened box, number of boxes, rolled items) raised by OpenBox.
    Engine::Event<std::shared_ptr<FLootBox>, int, const std::vector<std::shared_ptr<Plumora::Item>>&>
        EventOnLootBoxOpenReward;

    LootBoxConfigPtr Data;  // set with the scene; read only
    FLootBoxStore PlayerBoxes;
    Gacha GACHA;

    // Builds the gacha from the configuration, then loads and reconciles the slots, raises
    // EventOnInitDone, starts the supply boxes and saves. Without a configuration the saved
    // row is kept as loaded (logged) so nothing is lost, and start-up goes on.
    void BeginPlay();
    // Starts (true) or stops (false) the 1-second tick on game time that updates every
    // opening box's timer. The tick also ends when the controller's object is deactivated.
    void ToggleTickCoroutine(bool bNewTickFlag);
    bool IsTicking() const { return tick_.Running(); }

    // Puts a new box of that kind (state NEW) into the first free slot; the slot number, or -1
    // for an unknown kind or a full row (both logged).
    int AddBox(const std::string& NewBoxUID);
    // Starts the box's timer now, unless the slot is empty or the opening limit is reached
    // for a non-supply box (both logged; the box keeps its state).
    void StartOpen(int SlotNum);
    void SetIdle(int SlotNum);
    // Moves the box's start back by Amount seconds and updates its timer; only for a box
    // whose timer was started.
    void SpeedUp(int SlotNum, int Amount);
    // Rolls the box's rewards; a non-supply box leaves the slot, a supply box starts over.
    void OpenSlot(int SlotNum);
    // Rolls Amount boxes of that kind (Amount times its RewardAmount draws) and raises
    // EventOnLootBoxOpenReward; the box may be a configuration record in no slot.
    void OpenBox(const std::shared_ptr<FLootBox>& BoxToOpen, int Amount);
    void RemoveBoxFromSlot(int SlotNum);
    // The slot's next step by state: NEW -> SetIdle, IDLE -> StartOpen, OPENING -> SpeedUp,
    // READY_TO_OPEN -> OpenSlot.
    void BoxAction(int SlotNum, int Amount);

    // The slot's content (nullptr for an empty slot); a number outside the row logs
    // "GetMyBox -> Bad Parameters!" and gives nullptr.
    std::shared_ptr<FLootBox> GetMyBox(int SlotNum) const;
    // First empty slot, or -1 (also before BeginPlay).
    int FreeSlotIndex() const;
    // Number of empty slots (0 before BeginPlay).
    int FreeSlotsAmount() const;
    int OpeningBoxAmount(bool bExceptSupply) const;
    bool OpeningLimitReached() const;

    void Save() const;
    std::shared_ptr<FLootBoxStore> Load() const;

    // The OPENING boxes in slot order with the UTC moment each becomes ready, for reminders.
    std::vector<OpeningBoxReminder> OpeningBoxReminders() const;

private:
    Engine::Routine TickRoutine();
    // Elapsed seconds from the time stamp; a box that has waited long enough becomes ready.
    void UpdateBoxTimer(FLootBox& Box);
    void Changed();
    void InitSlots();
    std::shared_ptr<FLootBox> BoxOrLog(int SlotNum) const;

    Engine::RoutineHandle tick_;
    bool initialised_ = false;
};

}  // namespace Kordan
