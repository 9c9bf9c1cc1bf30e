/*
 * Keeps the two item stores, the grid and the car record in step while parts are put on and taken
 * off. Screen events enter through the UIConstr_ handlers, which call Equip or Unequip and then
 * have the lobby save the car. Inventory changes come in separately through Inv_EventOnItemChanged
 * and touch only the unequipped store. BeginPlay needs the lobby's player data to be in place
 * already, and EndPlay undoes the subscriptions.
 */
#include "garage/Constructor.h"

#include <cstddef>
#include <vector>

#include "car/KordanStatics.h"
#include "engine/core/Prefs.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIConstructor.h"
#include "garage/UIInventory.h"
#include "garage/UISparePart.h"
#include "profile/User.h"
#include "services/Audio.h"

namespace Kordan {
using namespace KordanStatics;

void Constructor::BeginPlay() {
    InitItems();
    auto* lobby = LobbyGameMode::Exist() ? LobbyGameMode::I() : nullptr;
    CarBlueprint = lobby && lobby->UData ? &lobby->UData->UserCar : nullptr;
    // Indexed as [x][y], column first. Assigning anew empties every cell, so a second BeginPlay
    // does not keep parts of the previous car.
    ConstructionGrid.assign(ConstructionGridSize.x, std::vector<SparePartPtr>(ConstructionGridSize.y));
    InitCurrentCarItems();
    InitUIConstr();
    if (lobby && lobby->HasProfile()) {
        ListenedUser = lobby->MyUser;
        ListenedUser->Data.Inv.EventOnItemChanged.Add(this, &Constructor::Inv_EventOnItemChanged);
    }
}

// May run more than once, from the lobby's EndPlay and again from OnDestroy: the subscription
// flag, the screen's own started flag and the cleared ListenedUser turn a repeat into nothing.
void Constructor::EndPlay() {
    ToggleSubsToUIConstructoEvents(false);
    if (UIConstr) UIConstr->EndPlay();
    if (ListenedUser) ListenedUser->Data.Inv.EventOnItemChanged.Remove(this, &Constructor::Inv_EventOnItemChanged);
    ListenedUser = nullptr;
}

void Constructor::OnDestroy() { EndPlay(); }

void Constructor::InitItems() {
    ItemList owned, equipped;
    if (LobbyGameMode::Exist()) {
        owned = LobbyGameMode::I()->GetPlayerSpareParts();
        equipped = LobbyGameMode::I()->GetEquipedItems();
    }
    UnequipedItems = ItemStore();
    UnequipedItems.Add(owned, true);
    // Each placed part is subtracted on its own, so with 3 owned and 2 of them in the car, 1 stays
    // in the list.
    for (auto& e : equipped) {
        ItemPtr remained;
        UnequipedItems.Remove(e, remained, true, false);
    }
    EquipedItems = ItemStore();
    EquipedItems.Add(equipped, true);
}

void Constructor::InitCurrentCarItems() {
    if (!CarBlueprint || !CarBlueprint->Parts) return;
    // Parts with a slot outside the grid are skipped, since indexing with it would write out of
    // bounds.
    for (auto& p : *CarBlueprint->Parts)
        if (p && p->Slot.x >= 0 && p->Slot.y >= 0 && p->Slot.x < ConstructionGridSize.x &&
            p->Slot.y < ConstructionGridSize.y)
            ConstructionGrid[p->Slot.x][p->Slot.y] = p;
}

void Constructor::InitUIConstr() {
    if (!UIConstr) return;
    UIConstr->BeginPlay(ConstructionGrid, AllSpareParts(UnequipedItems));
    // Subscribed only after the screen is filled. Filling it replays a drop for each placed part,
    // and hearing those drops would run Equip on parts that InitItems has already counted.
    ToggleSubsToUIConstructoEvents(true);
}

void Constructor::ToggleSubsToUIConstructoEvents(bool bSubs) {
    // The flag keeps the three handlers from being added twice, which would make each drop count
    // double.
    if (!UIConstr || bSubs == bSubscribedToScreen) return;
    if (bSubs) {
        UIConstr->Event_UISparePart_Equiped.Add(this, &Constructor::UIConstr_Event_UISparePart_Equiped);
        UIConstr->Event_UISparePart_UNEquiped.Add(this, &Constructor::UIConstr_Event_UISparePart_UNEquiped);
        UIConstr->Event_UISparePart_Rotated.Add(this, &Constructor::UIConstr_Event_UISparePart_Rotated);
    } else {
        UIConstr->Event_UISparePart_Equiped.Remove(this, &Constructor::UIConstr_Event_UISparePart_Equiped);
        UIConstr->Event_UISparePart_UNEquiped.Remove(this, &Constructor::UIConstr_Event_UISparePart_UNEquiped);
        UIConstr->Event_UISparePart_Rotated.Remove(this, &Constructor::UIConstr_Event_UISparePart_Rotated);
    }
    bSubscribedToScreen = bSubs;
}

// Gives null for an empty cell and for any slot off the grid alike, so callers need no range check
// of their own before reading.
SparePartPtr Constructor::GridPart(Vec2Int Slot) const {
    if (Slot.x < 0 || Slot.y < 0 || Slot.x >= static_cast<int>(ConstructionGrid.size())) return nullptr;
    const auto& column = ConstructionGrid[Slot.x];
    return Slot.y < static_cast<int>(column.size()) ? column[Slot.y] : nullptr;
}

void Constructor::RefreshEntry(const ItemPtr& I) {
    if (!I || !UIConstr || !UIConstr->UIInv) return;
    // The list gets the store's own entry, which carries the amount left in total, not the item
    // passed in.
    if (auto entry = UnequipedItems.Get(I->Type, I->UID)) UIConstr->UIInv->RefreshItem(entry);
}

static void PlayEquipSound() {
    if (auto* audio = Plumora::Audio::Get()) audio->PlaySound(Constants::Sounds::PartEquiped, -1);
}

void Constructor::Equip(const SparePartPtr& Part) {
    if (!Part) return;
    auto item = AsItem(Part);
    EquipedItems.Add(item, true);
    ItemPtr remained;
    UnequipedItems.Remove(item, remained, true, false);
    RefreshEntry(item);
    // The occupant has to leave before the cell is overwritten, because Unequip clears the grid
    // and the car only while the cell still holds that very record. In a drop from the screen the
    // old part has normally been taken off already and the cell is empty here.
    if (auto occupant = GridPart(Part->Slot)) Unequip(occupant);
    if (Part->Slot.x >= 0 && Part->Slot.y >= 0 && Part->Slot.x < static_cast<int>(ConstructionGrid.size()) &&
        Part->Slot.y < static_cast<int>(ConstructionGrid[Part->Slot.x].size()))
        ConstructionGrid[Part->Slot.x][Part->Slot.y] = Part;
    if (CarBlueprint) CarBlueprint->AddPart(Part);
    PlayEquipSound();
}

void Constructor::Unequip(const SparePartPtr& Part) {
    if (!Part) return;
    auto item = AsItem(Part);
    ItemPtr remained;
    EquipedItems.Remove(item, remained, true, false);
    UnequipedItems.Add(item, true);
    RefreshEntry(item);
    // Compared by pointer, not by UID: two parts of one kind are separate records, and only the
    // one in this cell may clear it. The part's Slot must therefore still name the cell it is
    // leaving.
    if (GridPart(Part->Slot) == Part) {
        ConstructionGrid[Part->Slot.x][Part->Slot.y] = nullptr;
        if (CarBlueprint) CarBlueprint->RemovePart(Part->Slot);
    } else {
        Engine::Log::Error("Trying to unequip part that's not in the slot!", this);
    }
    PlayEquipSound();
}

void Constructor::UIConstr_Event_UISparePart_Equiped(UISparePart* Part) {
    if (!Part || !Part->MyPart) return;
    // The saves of a drop (and of the turn that may follow) are stored together.
    Engine::Prefs::Batch batch;
    Equip(Part->MyPart);
    if (LobbyGameMode::Exist()) LobbyGameMode::I()->UpdateCar();
    // During a shift some neighbours have moved and others have not, so a link test now would
    // judge a half-moved car and might turn parts for no reason.
    if (bMovingAllPartsIsInProgress) return;
    // IsConnected writes a linking rotation here if it finds one; -1 left in place means that no
    // turn would help, and the part stays as it was dropped.
    float rotation = -1;
    if (CarBlueprint && !CarBlueprint->IsConnected(Part->MyPart->Slot, rotation) && rotation != -1 && UIConstr)
        UIConstr->SetPartRotation(Part, rotation);
    // Needed even after a turn was asked for: SetPartRotation ignores parts that do not turn, and
    // then no rotation event arrives to refresh the marks.
    CheckDisconnectedParts();
}

void Constructor::UIConstr_Event_UISparePart_UNEquiped(UISparePart* Part) {
    if (!Part || !Part->MyPart) return;
    Unequip(Part->MyPart);
    if (LobbyGameMode::Exist()) LobbyGameMode::I()->UpdateCar();
}

void Constructor::UIConstr_Event_UISparePart_Rotated(UISparePart*) { CheckDisconnectedParts(); }

void Constructor::CheckDisconnectedParts() {
    if (!CarBlueprint || !CarBlueprint->Parts || !UIConstr) return;
    const std::vector<bool> connected = CarBlueprint->ArePartsConnectedToThePilot();
    const auto& parts = *CarBlueprint->Parts;
    // The two lists run in parallel: connected[i] belongs to parts[i], so null entries are skipped
    // without shifting the index.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i]) UIConstr->TogglePartDisconnectionIndication(parts[i]->Slot, connected[i]);
}

void Constructor::Inv_EventOnItemChanged(ItemPtr Current, int Delta, bool) {
    if (!Current) return;
    // Works on a clone, so the profile's own item keeps its total. Only the change is added,
    // because the total includes equipped parts: with 2 equipped and 1 free, going from 3 owned to
    // 5 gives a Delta of 2 and 3 free.
    auto change = Item::Clone(Current);
    change->Amount = Delta;
    UnequipedItems.Add(change, true);
    if (UIConstr && UIConstr->UIInv) UIConstr->UIInv->RefreshItem(UnequipedItems.Get(Current->Type, Current->UID));
}

void Constructor::ClearConstr() {
    if (UIConstr) UIConstr->Clear();
}

// True only for an existing column without parts. An index off the grid gives false, so a shift
// towards it is refused.
bool Constructor::CheckColumn(int Index) const {
    if (ConstructionGrid.empty() || Index < 0 || Index >= static_cast<int>(ConstructionGrid.size())) return false;
    for (auto& p : ConstructionGrid[Index])
        if (p) return false;
    return true;
}

bool Constructor::CheckRow(int Index) const {
    if (ConstructionGrid.empty()) return false;
    for (auto& column : ConstructionGrid) {
        if (Index < 0 || Index >= static_cast<int>(column.size())) return false;
        if (column[Index]) return false;
    }
    return true;
}

// A shift is possible when the line at the edge it moves towards is empty, as parts there would
// have no cell to go to. y grows upwards, so TOP tests the highest row and BOTTOM row 0.
bool Constructor::CanMoveToDirection(ESide MoveDirection) const {
    switch (MoveDirection) {
        case ESide::LEFT:
            return CheckColumn(0);
        case ESide::RIGHT:
            return CheckColumn(ConstructionGridSize.x - 1);
        case ESide::TOP:
            return CheckRow(ConstructionGridSize.y - 1);
        case ESide::BOTTOM:
            return CheckRow(0);
        default:
            return false;
    }
}

void Constructor::MoveAllParts(ESide MoveDirection) {
    if (!CanMoveToDirection(MoveDirection) || !UIConstr) return;
    // Has to be set before the screen starts, since its events call back into this class for each
    // moved part while the shift runs.
    bMovingAllPartsIsInProgress = true;
    // The car is saved after every part moved; the saves of one shift are stored together.
    Engine::Prefs::Batch batch;
    // The callbacks rewrite this grid during the call; the screen takes only its width and height,
    // and reads them before the first move.
    UIConstr->MoveAllParts(ConstructionGrid, MoveDirection);
    bMovingAllPartsIsInProgress = false;
}

}  // namespace Kordan
