#include "lootbox/LootBoxController.h"

#include <fmt/format.h>

#include "core/Persistence.h"

namespace Kordan {

void LootBoxController::BeginPlay() {
    PlayerBoxes = FLootBoxStore{};
    if (auto saved = Plumora::Persistence::GetEncrypted<std::shared_ptr<FLootBoxStore>>(SaveFileKey, nullptr))
        PlayerBoxes = *saved;
    initialised_ = true;
    EventOnInitDone.Invoke(PlayerBoxes);
}

void LootBoxController::ToggleTickCoroutine(bool bNewTickFlag) {
    if (bNewTickFlag) {
        if (tick_.Running()) {
            Engine::Log::Error("Tick Coroutine is already running!", gameObject());
            return;
        }
        tick_ = StartRoutine(TickRoutine());
    } else {
        if (!tick_.Running()) {
            Engine::Log::Error("Unable to stop coroutine: Tick Coroutine is not running!", gameObject());
            return;
        }
        StopRoutine(tick_);
    }
}

Engine::Routine LootBoxController::TickRoutine() {
    for (;;) {
        Tick();
        co_await Engine::WaitSeconds(1.0);
    }
}

void LootBoxController::Tick() {
    // Timers count from the stored UTC start, so they also ran while the game was closed.
    bool changed = false;
    auto now = Engine::WallClock::UtcNow();
    for (auto& box : PlayerBoxes.Slots) {
        if (!box || box->State != FLootBox::EState::OPENING || !box->OpenConditions) continue;
        int elapsed = static_cast<int>(now.SecondsSince(box->TimeLabel));
        box->OpenConditions->Amount = std::max(0, elapsed);
        if (box->OpenConditions->Amount >= box->OpenConditions->MaxAmount) {
            box->State = FLootBox::EState::READY_TO_OPEN;
            changed = true;
        }
    }
    if (changed) EventOnUpdate.Invoke(PlayerBoxes);
}

int LootBoxController::FreeSlotIndex() const {
    if (!initialised_) return -1;
    for (std::size_t i = 0; i < PlayerBoxes.Slots.size(); ++i)
        if (!PlayerBoxes.Slots[i] || PlayerBoxes.Slots[i]->UID.empty()) return static_cast<int>(i);
    return -1;
}

int LootBoxController::AddBox(const std::string& NewBoxUID) {
    int slot = FreeSlotIndex();
    if (slot < 0) {
        Engine::Log::Error("There is no free slot!", gameObject());
        return -1;
    }
    auto box = std::make_shared<FLootBox>();
    box->UID = NewBoxUID;
    box->State = FLootBox::EState::NEW;
    PlayerBoxes.Slots[static_cast<std::size_t>(slot)] = box;
    EventOnUpdate.Invoke(PlayerBoxes);
    Plumora::Persistence::SaveEncrypted(SaveFileKey, PlayerBoxes);
    return slot;
}

std::shared_ptr<FLootBox> LootBoxController::GetMyBox(int SlotNum) const {
    if (SlotNum < 0 || SlotNum >= static_cast<int>(PlayerBoxes.Slots.size())) {
        Engine::Log::Error("GetMyBox -> Bad Parameters!", gameObject());
        return nullptr;
    }
    return PlayerBoxes.Slots[static_cast<std::size_t>(SlotNum)];
}

void LootBoxController::StartOpen(int SlotNum) {
    auto box = SlotNum >= 0 && SlotNum < static_cast<int>(PlayerBoxes.Slots.size())
                   ? PlayerBoxes.Slots[static_cast<std::size_t>(SlotNum)]
                   : nullptr;
    if (!box || box->UID.empty()) {
        Engine::Log::Error(fmt::format("Unablet o fidn box in slot! {}", SlotNum), gameObject());
        return;
    }
    box->State = FLootBox::EState::OPENING;
    box->TimeLabel = Engine::WallClock::UtcNow();
    EventOnUpdate.Invoke(PlayerBoxes);
    Plumora::Persistence::SaveEncrypted(SaveFileKey, PlayerBoxes);
}

}  // namespace Kordan
