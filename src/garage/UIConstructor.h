// UIConstructor: the garage screen. It shows the car as part pictures on the drop grid, lets
// the player drag parts from the inventory list onto the grid, drag placed parts to other
// cells or off the car, tap a placed part to turn it a quarter, and shift the whole car
// with the arrow buttons. It only reports what the player did, through its three events;
// the Constructor changes the car, the counts and the save and may answer by turning a
// dropped part or by marking parts that are not linked to the pilot.
//
// Closed, the same screen is the lobby's car display: the parts do not catch the pointer
// and a tap anywhere over the car (ClickListen) opens the constructor.
//
// Every drag ends with ClearTempDraggables: whatever is still under TempDraggableIsHere
// (a part released off the grid, a displaced part) is discarded, except the pilot, which
// goes back to its last cell, so it can be moved but never removed.
//
// On a desktop the mouse drags like a finger; a right click or R over a placed part turns
// it, Delete or Backspace takes it off, Escape closes the constructor.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "car/FSparePart.h"
#include "core/Item.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace Plumora {
class ClickListener;
class UIShowHideElement;
}  // namespace Plumora

namespace Kordan {

class UIConstructorGrid;
class UIInventory;
class UIInventorySparePart;
class UISparePart;
class UISparePartSlot;
class UIDisconnectedPartController;

class UIConstructor : public Engine::Component {
public:
    using Grid = std::vector<std::vector<SparePartPtr>>;  // [x][y]
    static constexpr const char* PartPoolTag = "UISparePart";
    static constexpr float BackgroundFadeTime = 0.5f;
    static constexpr int HintCombats = 5;

    Engine::Event<UISparePart*> Event_UISparePart_Equiped;
    Engine::Event<UISparePart*> Event_UISparePart_UNEquiped;
    Engine::Event<UISparePart*> Event_UISparePart_Rotated;

    Engine::Ref<Engine::GameObject> DragToEquipHint;
    Engine::Ref<UIDisconnectedPartController> UIDiscPartInd;
    Engine::Ref<Plumora::ClickListener> ClickListen;
    std::vector<Engine::Ref<Plumora::UIShowHideElement>> ShowHideElemets;
    Engine::Ref<Engine::Image> BackgroundImage;
    Engine::Ref<UIConstructorGrid> UIGrid;
    Engine::Ref<UIInventory> UIInv;
    Engine::Ref<Engine::GameObject> TempDraggableIsHere;
    Engine::Ref<Engine::GameObject> SparePartParent;
    std::vector<Engine::Ref<UISparePart>> EquipedParts;
    // Closed, the car shows in the lobby between LobbyCarBottom and LobbyCarTop (the parent's
    // units) round LobbyCarCentre, shrunk when it is taller than that: a full-height car would
    // otherwise run up over the title and the reward bar. These elements carry the car there.
    std::vector<Engine::Ref<Plumora::UIShowHideElement>> LobbyCarElements;
    Engine::Vec2 LobbyCarCentre;
    float LobbyCarBottom = 0, LobbyCarTop = 0;
    // The player's combats so far, for the drag hint; unset when the lobby runs alone.
    std::function<int()> TotalCombats;

    void BeginPlay(const Grid& Grid, const ItemList& UserItems);
    void EndPlay();
    void Toggle(bool bShow);
    bool IsOpen() const { return bOpen; }
    // The car's place and scale in the lobby for the parts it holds now.
    void FrameLobbyCar();
    void Clear();
    void MoveAllParts(const Grid& Grid, FSparePart::ESide MoveDirection);
    void SetPartRotation(UISparePart* Part, float Angle);
    void RotatePart(UISparePart* Part, float Angle);
    void TogglePartDisconnectionIndication(Vec2Int Slot, bool bConnected);
    void RefreshInv(const ItemList& Items);
    void RefreshInvItem(const ItemPtr& I);

    // Takes a placed part off the car at once, as a drag off the grid would (not the pilot).
    void TakeOff(UISparePart* Part);
    // The placed part under a screen point, or nullptr.
    UISparePart* PartAt(Engine::Vec2 Screen) const;
    UISparePart* CurrentDraggable() const { return CurrentDraggablePart.Get(); }

    void Update() override;
    void OnDestroy() override { EndPlay(); }

    // Internal handlers (public for the arrow buttons and tests).
    void ClickListen_EventOnClick();
    void UIGrid_EventOnDrop(UISparePartSlot* Slot);
    void UIInv_EventStartDrag(UIInventorySparePart* Entry);
    void UIInv_EventDragging(Engine::Vec2 Position);
    void UIInv_EventEndDrag(UIInventorySparePart* Entry);
    void EquipedPart_EventOnStartDrag(UISparePart* Part);
    void EquipedPart_EventOnEndDrag(UISparePart* Part);
    void EquipedPart_EventOnClick(UISparePart* Part);
    void InitNewDraggable(const SparePartPtr& Record);
    void ClearTempDraggables();
    void ToggleEquipedPart(UISparePart* Part, bool bSubs);
    void ToggleEquipedPartsRaycastBlock(bool bEnable);
    void ShiftPart(Vec2Int Slot, Vec2Int Delta);
    void MovePartToANewSlot(UISparePartSlot* From, UISparePartSlot* To);
    static bool IsPilot(const UISparePart* Part);
    void DragHintRoutine();
    void UIGridInitialization(const Grid& Grid);
    void UIInvInitialization(const ItemList& UserItems);

private:
    void ApplyRotation(UISparePart* Part, float NewRotation);
    void HandleKeys();
    Engine::Ref<UISparePart> CurrentDraggablePart;
    bool bOpen = false;
    bool bClickSubscribed = false;
    bool bStarted = false;
};

}  // namespace Kordan
