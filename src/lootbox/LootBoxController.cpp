/*
 * Moves each box of the slot row through its states by changing State, TimeLabel and
 * OpenConditions in place. BeginPlay must run first: it prepares the gacha, then restores or
 * builds PlayerBoxes, on which the tick and the slot methods all work. UpdateBoxTimer turns the
 * start stamp into elapsed seconds and makes a box ready. Changes to a slot during play end in
 * Changed, which tells the listeners and then saves, while rolled items go out through
 * EventOnLootBoxOpenReward.
 */
#include "lootbox/LootBoxController.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

#include "core/Bounds.h"
#include "core/Persistence.h"

namespace Kordan {
namespace {
using EState = FLootBox::EState;

// Seconds as the timer stores them: single precision, nearest, halves to even, within int.
int WholeSeconds(double seconds) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4; the float step also drops odd
    // seconds above 16777216.
    double r = std::nearbyint(static_cast<double>(static_cast<float>(seconds)));
    // The negated comparison also catches NaN, which would otherwise reach the cast, where a value
    // outside int is undefined behaviour.
    if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(r < 2147483647.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// A start time after now (a clock set back, a run on a calendar of its own) counts from now:
// a box never waits longer than its opening time.
void NoFutureStart(FLootBox& Box, std::size_t Slot) {
    const auto now = Engine::WallClock::UtcNow();
    // A zero stamp means the timer was never started; it stays zero, so SpeedUp goes on ignoring
    // that box.
    if (Box.TimeLabel.IsZero() || Box.TimeLabel <= now) return;
    Engine::Log::Warning(fmt::format("Loot box in slot {} started in the future ({}); counting from now", Slot,
                                     Box.TimeLabel.ToIso8601()));
    Box.TimeLabel = now;
}

// Holds every saved number of the slot row in its sound range.
void BoundSaved(FLootBoxStore& Store) {
    using namespace Plumora;
    for (std::size_t i = 0; i < Store.Slots.size(); ++i) {
        auto& box = Store.Slots[i];
        if (FLootBox::IsEmpty(box)) continue;
        const std::string where = fmt::format("Saved loot box {} in slot {}: ", box->UID, i);
        box->State = static_cast<EState>(Bounds::Clamp(static_cast<int>(box->State), static_cast<int>(EState::NONE),
                                                       static_cast<int>(EState::READY_TO_OPEN), where + "State"));
        box->RewardAmount = Bounds::Clamp(box->RewardAmount, 0, Bounds::MaxRewardRolls, where + "RewardAmount");
        if (auto& oc = box->OpenConditions) {
            // MaxAmount is bounded before Amount because it is the upper limit there: with 600
            // seconds to wait, a saved 900 elapsed becomes 600.
            oc->MaxAmount = Bounds::Clamp(oc->MaxAmount, 0, Bounds::MaxOpenSeconds, where + "opening seconds");
            oc->Amount = Bounds::Clamp(oc->Amount, 0, std::max(oc->MaxAmount, 0), where + "elapsed seconds");
        }
        NoFutureStart(*box, i);
    }
}
}  // namespace

void LootBoxController::BeginPlay() {
    // The gacha comes first because InitSlots raises events, and a listener may open a box from
    // there.
    GACHA.Init(Data ? Data->GACHAData : nullptr);
    InitSlots();
}

void LootBoxController::InitSlots() {
    auto saved = Load();
    if (saved) BoundSaved(*saved);
    if (!Data) {
        // Rebuilding against no configuration would wipe the player's boxes; keep them.
        Engine::Log::Error("Loot box configuration is missing!", gameObject());
        PlayerBoxes = saved ? *saved : FLootBoxStore{};
        initialised_ = true;
        EventOnInitDone.Invoke(PlayerBoxes);
        // Leaving here skips the Save at the end, so this path does not write over the stored row.
        return;
    }
    const auto& config = Data->StoreSettings.Slots;
    initialised_ = true;
    // A saved row is adjusted slot by slot only if it has as many slots as the configuration; with
    // another length, or no save, a new row is built.
    if (saved && saved->Slots.size() == config.size()) {
        PlayerBoxes = *saved;
        for (std::size_t i = 0; i < config.size(); ++i) {
            auto& mine = PlayerBoxes.Slots[i];
            const auto& wanted = config[i];
            if (!FLootBox::IsEmpty(wanted)) {
                // If the configuration wants a supply box but the player's slot holds an ordinary
                // one, neither branch applies and the player's box stays.
                if (FLootBox::IsEmpty(mine) || !LootBoxConfigSO::IsSupplyBox(wanted)) {
                    mine = FLootBox::Copy(Data->GetBox(wanted->UID));
                } else if (LootBoxConfigSO::IsSupplyBox(mine)) {
                    // A changed opening time or roll count applies; the time already waited stays.
                    if (auto kind = Data->GetBox(wanted->UID)) {
                        // Read before the clone replaces OpenConditions. If 100 of 600 seconds
                        // have passed and the opening time drops to 60, Amount stays 100 and an
                        // opening box becomes ready at its next timer update.
                        int elapsed = mine->OpenConditions ? mine->OpenConditions->Amount : 0;
                        mine->OpenConditions = Plumora::Item::Clone(kind->OpenConditions);
                        if (mine->OpenConditions) mine->OpenConditions->Amount = elapsed;
                        mine->RewardAmount = kind->RewardAmount;
                    }
                }
            } else if (LootBoxConfigSO::IsSupplyBox(mine)) {
                // The configuration no longer has a box here, and opening a supply box never frees
                // its slot, so it is taken out now.
                mine.reset();
            }
        }
    } else {
        Engine::Log::Warning("Init new Loot boxes store for player!", gameObject());
        PlayerBoxes = FLootBoxStore{};
        for (const auto& wanted : config) {
            FLootBoxPtr box;
            if (LootBoxConfigSO::IsSupplyBox(wanted))
                if (auto kind = Data->GetBox(wanted->UID)) box = FLootBox::Copy(kind);
            // Empty slots are pushed too, which keeps slot numbers in line with the configuration
            // and lets the size test pass at the next start.
            PlayerBoxes.Slots.push_back(box);
        }
        // A new player finds the supply boxes ready to open.
        for (std::size_t i = 0; i < PlayerBoxes.Slots.size(); ++i) {
            auto& box = PlayerBoxes.Slots[i];
            if (!LootBoxConfigSO::IsSupplyBox(box)) continue;
            // SpeedUp ignores a zero stamp, so one is set first. Moving it back by the whole
            // opening time, say 600 seconds, gives 600 elapsed of 600 and the box is READY_TO_OPEN
            // at once.
            box->TimeLabel = Engine::WallClock::UtcNow();
            SpeedUp(static_cast<int>(i), box->OpenConditions ? box->OpenConditions->MaxAmount : 0);
        }
    }
    // The limit is taken from the configuration even for a loaded row and cannot exceed the slot
    // count: 5 configured for 4 slots gives 4.
    PlayerBoxes.SimultaneousOpeningBoxesCount =
        Plumora::Bounds::Clamp(Data->StoreSettings.SimultaneousOpeningBoxesCount, 0, static_cast<int>(config.size()),
                               "Configured SimultaneousOpeningBoxesCount");
    EventOnInitDone.Invoke(PlayerBoxes);
    for (std::size_t i = 0; i < PlayerBoxes.Slots.size(); ++i) {
        auto& box = PlayerBoxes.Slots[i];
        // Supply boxes already OPENING or READY_TO_OPEN are passed over, since StartOpen would
        // reset the time they have waited.
        if (LootBoxConfigSO::IsSupplyBox(box) && (box->State == EState::NONE || box->State == EState::IDLE))
            StartOpen(static_cast<int>(i));
    }
    // Needed even if no supply box was started, as the adjustments above do not call Changed
    // themselves.
    Save();
}

void LootBoxController::ToggleTickCoroutine(bool bNewTickFlag) {
    if (bNewTickFlag) {
        // A second routine would overwrite the handle in tick_, and the first could then no longer
        // be stopped.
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
        // By index: a listener of a ready box may change the row.
        for (std::size_t i = 0; i < PlayerBoxes.Slots.size(); ++i) {
            // The copied pointer keeps the box alive if a listener empties its slot during the
            // update.
            auto box = PlayerBoxes.Slots[i];
            if (!FLootBox::IsEmpty(box) && box->State == EState::OPENING) UpdateBoxTimer(*box);
        }
        co_await Engine::WaitSeconds(1.0);
    }
}

void LootBoxController::UpdateBoxTimer(FLootBox& Box) {
    if (!Box.OpenConditions) Box.OpenConditions = std::make_shared<Plumora::Item>();
    // The search only supplies the slot number for the warning; a box outside the row is not
    // checked for a future start.
    for (std::size_t i = 0; i < PlayerBoxes.Slots.size(); ++i)
        if (PlayerBoxes.Slots[i].get() == &Box) NoFutureStart(Box, i);
    // Rounding to the nearest second can make a box ready up to half a second early: 59.6 seconds
    // count as 60.
    Box.OpenConditions->Amount = WholeSeconds(Engine::WallClock::UtcNow().SecondsSince(Box.TimeLabel));
    // A running box keeps its count in memory only: the time stamp recovers it after a restart.
    if (Box.OpenConditions->Amount >= Box.OpenConditions->MaxAmount) {
        Box.State = EState::READY_TO_OPEN;
        Changed();
    }
}

void LootBoxController::Changed() {
    // Listeners run before the save, so whatever they change in the row is stored with it.
    EventOnUpdate.Invoke(PlayerBoxes);
    Save();
}

std::shared_ptr<FLootBox> LootBoxController::BoxOrLog(int SlotNum) const {
    auto box = GetMyBox(SlotNum);
    if (FLootBox::IsEmpty(box)) {
        Engine::Log::Error(fmt::format("Unablet o fidn box in slot! {}", SlotNum), gameObject());
        return nullptr;
    }
    return box;
}

int LootBoxController::AddBox(const std::string& NewBoxUID) {
    auto kind = Data ? Data->GetBox(NewBoxUID) : nullptr;
    if (!kind) {
        Engine::Log::Error("Unable to find loot box by UID: " + NewBoxUID, gameObject());
        return -1;
    }
    int slot = FreeSlotIndex();
    if (slot < 0) {
        Engine::Log::Error("There is no free slot!", gameObject());
        return -1;
    }
    // The configured record is shared, so the slot gets its own copy; otherwise the state set here
    // would show up in the configuration.
    auto box = FLootBox::Copy(kind);
    box->State = EState::NEW;
    PlayerBoxes.Slots[static_cast<std::size_t>(slot)] = box;
    Changed();
    return slot;
}

void LootBoxController::StartOpen(int SlotNum) {
    auto box = BoxOrLog(SlotNum);
    if (!box) return;
    if (!LootBoxConfigSO::IsSupplyBox(box) && OpeningLimitReached()) {
        Engine::Log::Error("Simultaneous opening boxes limit reached!", gameObject());
        return;
    }
    // The stamp is what later updates count from; Amount is zeroed with it so that listeners do
    // not see the previous count before the next tick.
    box->TimeLabel = Engine::WallClock::UtcNow();
    if (!box->OpenConditions) box->OpenConditions = std::make_shared<Plumora::Item>();
    box->OpenConditions->Amount = 0;
    box->State = EState::OPENING;
    Changed();
}

void LootBoxController::SetIdle(int SlotNum) {
    auto box = BoxOrLog(SlotNum);
    if (!box) return;
    // The stamp is left alone, but the tick updates only OPENING boxes, so the count stands still.
    box->State = EState::IDLE;
    Changed();
}

void LootBoxController::SpeedUp(int SlotNum, int Amount) {
    auto box = BoxOrLog(SlotNum);
    if (!box || box->TimeLabel.IsZero()) return;
    // With 100 seconds elapsed, an Amount of 300 gives 400. A negative Amount takes waited time
    // away, but NoFutureStart stops the stamp at now, so elapsed time does not fall below 0.
    box->TimeLabel = box->TimeLabel.AddSeconds(-static_cast<double>(Amount));
    UpdateBoxTimer(*box);
    // If the box has just become ready, UpdateBoxTimer has already called Changed, so listeners
    // must cope with hearing of it twice.
    Changed();
}

void LootBoxController::OpenSlot(int SlotNum) {
    auto box = BoxOrLog(SlotNum);
    if (!box) return;
    // Any box present is rolled whatever its state, so callers check for READY_TO_OPEN first, as
    // BoxAction does. Reward listeners still find the box in its slot.
    OpenBox(box, 1);
    if (!LootBoxConfigSO::IsSupplyBox(box)) {
        RemoveBoxFromSlot(SlotNum);
        return;
    }
    if (box->OpenConditions) box->OpenConditions->Amount = 0;
    box->State = EState::IDLE;
    box->TimeLabel = Engine::DateTime{};
    // The opening limit does not hold for supply boxes, so this call sets a new stamp and the box
    // is OPENING again.
    StartOpen(SlotNum);
}

void LootBoxController::OpenBox(const std::shared_ptr<FLootBox>& BoxToOpen, int Amount) {
    if (!BoxToOpen) return;
    // Two boxes with a RewardAmount of 3 make 6 draws.
    auto rolled = GACHA.OpenBox(BoxToOpen->GACHAuid, Amount * BoxToOpen->RewardAmount);
    // Raised even when the roll gives nothing, then with an empty list. The list is a temporary,
    // so a listener that needs it later must copy it.
    EventOnLootBoxOpenReward.Invoke(BoxToOpen, Amount, rolled ? *rolled : ItemList{});
}

void LootBoxController::RemoveBoxFromSlot(int SlotNum) {
    if (SlotNum < 0 || SlotNum >= static_cast<int>(PlayerBoxes.Slots.size())) {
        Engine::Log::Error("GetMyBox -> Bad Parameters!", gameObject());
        return;
    }
    // The slot is emptied, not erased, so the other boxes keep their slot numbers.
    PlayerBoxes.Slots[static_cast<std::size_t>(SlotNum)].reset();
    Changed();
}

void LootBoxController::BoxAction(int SlotNum, int Amount) {
    auto box = BoxOrLog(SlotNum);
    if (!box) return;
    switch (box->State) {
        case EState::NEW:
            SetIdle(SlotNum);
            break;
        case EState::IDLE:
            StartOpen(SlotNum);
            break;
        case EState::OPENING:
            // The only state in which Amount matters.
            SpeedUp(SlotNum, Amount);
            break;
        case EState::READY_TO_OPEN:
            OpenSlot(SlotNum);
            break;
        case EState::NONE:
            break;
    }
}

std::shared_ptr<FLootBox> LootBoxController::GetMyBox(int SlotNum) const {
    if (SlotNum < 0 || SlotNum >= static_cast<int>(PlayerBoxes.Slots.size())) {
        Engine::Log::Error("GetMyBox -> Bad Parameters!", gameObject());
        return nullptr;
    }
    // This is the live box of the row, not a copy, and it may have an empty UID, so callers test
    // it with IsEmpty.
    return PlayerBoxes.Slots[static_cast<std::size_t>(SlotNum)];
}

int LootBoxController::FreeSlotIndex() const {
    if (!initialised_) return -1;
    for (std::size_t i = 0; i < PlayerBoxes.Slots.size(); ++i)
        if (FLootBox::IsEmpty(PlayerBoxes.Slots[i])) return static_cast<int>(i);
    return -1;
}

int LootBoxController::FreeSlotsAmount() const {
    if (!initialised_) return 0;
    int n = 0;
    for (auto& box : PlayerBoxes.Slots)
        if (FLootBox::IsEmpty(box)) ++n;
    return n;
}

int LootBoxController::OpeningBoxAmount(bool bExceptSupply) const {
    int n = 0;
    for (auto& box : PlayerBoxes.Slots) {
        if (FLootBox::IsEmpty(box) || box->State != EState::OPENING) continue;
        if (bExceptSupply && LootBoxConfigSO::IsSupplyBox(box)) continue;
        ++n;
    }
    return n;
}

bool LootBoxController::OpeningLimitReached() const {
    // A limit of 0 is always reached, which leaves only supply boxes able to open.
    return OpeningBoxAmount(true) >= PlayerBoxes.SimultaneousOpeningBoxesCount;
}

void LootBoxController::Save() const { Plumora::Persistence::SaveEncryptedKept(SaveFileKey, PlayerBoxes); }

std::shared_ptr<FLootBoxStore> LootBoxController::Load() const {
    // The nullptr default makes InitSlots build a new row when there is no save.
    return Plumora::Persistence::GetEncryptedKept<std::shared_ptr<FLootBoxStore>>(SaveFileKey, nullptr);
}

std::vector<OpeningBoxReminder> LootBoxController::OpeningBoxReminders() const {
    std::vector<OpeningBoxReminder> out;
    for (const auto& box : PlayerBoxes.Slots) {
        if (FLootBox::IsEmpty(box) || box->State != FLootBox::EState::OPENING) continue;
        const double wait = box->OpenConditions ? static_cast<double>(box->OpenConditions->MaxAmount) : 0.0;
        // A box started at 12:00 with 600 seconds to wait is due at 12:10, whether or not the tick
        // is running.
        out.push_back({box->UID, box->TimeLabel.AddSeconds(wait)});
    }
    return out;
}

}  // namespace Kordan
