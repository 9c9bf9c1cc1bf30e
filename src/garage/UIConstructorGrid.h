// UIConstructorGrid: the garage's drop cells (UISparePartSlot), one per car grid cell, laid
// out from the slot template's size with column 0 on the left and row 0 at the bottom. A
// cell reports a drop only while something is being dragged; the grid passes every cell's
// drop on as its own.
#pragma once
#include <memory>
#include <vector>

#include "car/Vec2Int.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"

namespace Kordan {

class UISparePart;

class UISparePartSlot : public Engine::Component, public Engine::IDropHandler {
public:
    Engine::Event<UISparePartSlot*> EventOnDrop;
    Engine::Ref<UISparePart> EquipedPart;
    Vec2Int SlotIndex;

    void BeginPlay(Vec2Int Index) { SlotIndex = Index; }
    // Makes Part the occupant (placed under Parent); PrevPartEquiped is the old occupant.
    void EquipMe(Engine::GameObject* Parent, UISparePart* Part, UISparePart*& PrevPartEquiped);
    void Unequip(UISparePart* Part);
    void OnDrop(Engine::PointerEventData& data) override;
};

class UIConstructorGrid : public Engine::Component {
public:
    Engine::Event<UISparePartSlot*> EventOnDrop;
    std::shared_ptr<Engine::Template> SlotPrefab;
    Engine::Ref<Engine::GameObject> SlotsParent;
    // [x][y]
    std::vector<std::vector<Engine::Ref<UISparePartSlot>>> DropSlots;

    void InitUIGrid(Vec2Int Size);
    void BeginPlay(Vec2Int Size);
    UISparePartSlot* GetSlot(int X, int Y) const;
    UISparePartSlot* GetSlot(Vec2Int S) const { return GetSlot(S.x, S.y); }
    void ToggleSubToSlots(bool bSub);
    void EndPlay() { ToggleSubToSlots(false); }
    Engine::Vec2 CellSize() const { return cell_; }

private:
    void Slot_EventOnDrop(UISparePartSlot* Slot) { EventOnDrop.Invoke(Slot); }
    bool bSubscribed = false;
    Engine::Vec2 cell_{100, 100};
};

}  // namespace Kordan
