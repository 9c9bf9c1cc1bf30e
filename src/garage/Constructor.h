// Constructor: the model side of the garage. It keeps the garage grid (the very records of
// the car), the car being edited (the profile's own UserCar, not a copy), and two local
// stores: the equipped parts and the unequipped ones (owned minus equipped), which the
// inventory list shows. The profile's inventory counts every owned part and is never
// changed here. It listens to the garage screen's three events, saves the car after every
// change through the lobby, turns a dropped part that does not link to a rotation that
// does, and refreshes the disconnection marks at every drop and rotation.
#pragma once
#include <vector>

#include "car/FCar.h"
#include "core/AManager.h"
#include "core/ItemStore.h"

namespace Kordan {

class UIConstructor;
class User;
class UISparePart;

class Constructor : public Plumora::AManager<Constructor> {
public:
    using ESide = FSparePart::ESide;
    Vec2Int ConstructionGridSize{FCar::GridWidth, FCar::GridHeight};
    FCar* CarBlueprint = nullptr;
    Engine::Ref<UIConstructor> UIConstr;

    void BeginPlay();
    void EndPlay();
    void InitItems();
    void InitCurrentCarItems();
    void InitUIConstr();
    void Equip(const SparePartPtr& Part);
    void Unequip(const SparePartPtr& Part);
    void ClearConstr();
    bool CanMoveToDirection(ESide MoveDirection) const;
    bool CheckColumn(int Index) const;
    bool CheckRow(int Index) const;
    void MoveAllParts(ESide MoveDirection);
    void CheckDisconnectedParts();
    void ToggleSubsToUIConstructoEvents(bool bSubs);
    void UIConstr_Event_UISparePart_Equiped(UISparePart* Part);
    void UIConstr_Event_UISparePart_UNEquiped(UISparePart* Part);
    void UIConstr_Event_UISparePart_Rotated(UISparePart* Part);
    void Inv_EventOnItemChanged(ItemPtr Current, int Delta, bool bInstant);
    void OnDestroy() override;

    const ItemStore& EquipedStore() const { return EquipedItems; }
    const ItemStore& UnequipedStore() const { return UnequipedItems; }
    SparePartPtr GridPart(Vec2Int Slot) const;
    bool IsMovingAllParts() const { return bMovingAllPartsIsInProgress; }

private:
    void RefreshEntry(const ItemPtr& I);
    std::vector<std::vector<SparePartPtr>> ConstructionGrid;
    ItemStore EquipedItems;
    ItemStore UnequipedItems;
    bool bMovingAllPartsIsInProgress = false;
    bool bSubscribedToScreen = false;
    // The profile whose inventory is listened to (it may go before the garage does).
    Engine::Ref<User> ListenedUser;
};

}  // namespace Kordan
