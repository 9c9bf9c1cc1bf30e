// UIInventory: the garage's list of the parts the player owns but has not put on the car,
// one entry (UIInventorySparePart) per part model: icon, count, rarity. Entries are never
// removed; a model whose count is 0 stays, dimmed, and cannot be dragged out.
//
// Gestures of an entry (UIInvDrag): a tap opens the part's description; a drag whose first
// movement is more sideways than up-and-down pulls a part out towards the grid; any other
// drag is handed to the list's scroll view.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "car/FSparePart.h"
#include "core/Item.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Kordan {
class UISparePartInfoPanels;

class UIInvDrag : public Engine::Component,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
public:
    Engine::Event<Engine::Vec2> Event_InvDrag_Begin;
    Engine::Event<Engine::Vec2> Event_InvDrag_OnDrag;
    Engine::Event<Engine::Vec2> Event_InvDrag_End;
    float TouchTimeToActivateDrag = 0;
    Engine::Ref<Engine::ScrollRect> MyScrollRect;

    void BeginPlay(Engine::ScrollRect* Scroll) { MyScrollRect = Scroll; }
    void ClearTouchDragData() { bReadyToDrag = false; }
    bool IsPartDrag() const { return bReadyToDrag; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData&) override {}
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    bool bReadyToDrag = false;
};

class UIInventorySparePart : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Event<UIInventorySparePart*> EventOnStartDrag;
    Engine::Event<UIInventorySparePart*> EventOnEndDrag;
    Engine::Event<Engine::Vec2> EventOnDrag;
    Engine::Ref<UIInvDrag> DragComp;
    Engine::Ref<Engine::Image> ItemImage;
    Engine::Ref<Engine::Text> AmountLabel;
    Engine::Ref<Engine::GameObject> InfoButtonT;
    Engine::Ref<Engine::Text> RarityLabel;
    ItemPtr MyItem;
    bool bActive = true;
    Engine::Ref<UISparePartInfoPanels> IPanels;

    void OnEnable() override;
    void OnDisable() override;
    void BeginPlay(const ItemPtr& UserItem, Engine::ScrollRect* Scroll, UISparePartInfoPanels* InfoPanels);
    void RefreshState(const ItemPtr& UserItem);
    void OnInfoClick();
    void InitIcon();
    void RefreshAmount();
    void SetRarityLabel(FSparePart::ERarity Rar);
    void OnPointerClick(Engine::PointerEventData&) override;

private:
    void Drag_Begin(Engine::Vec2);
    void Drag_OnDrag(Engine::Vec2 p) { EventOnDrag.Invoke(p); }
    void Drag_End(Engine::Vec2);
    bool bClickListen = true;
    bool bListening = false;
    bool bIconPending = false;
};

class UIInventory : public Engine::Component {
public:
    Engine::Event<UIInventorySparePart*> EventStartDrag;
    Engine::Event<UIInventorySparePart*> EventEndDrag;
    Engine::Event<Engine::Vec2> EventDragging;
    std::shared_ptr<Engine::Template> UIInvSparePrefab;
    Engine::Ref<Engine::ScrollRect> Scroll;
    Engine::Ref<Engine::GameObject> Content;
    Engine::Ref<UISparePartInfoPanels> InfoPanels;

    void BeginPlay(const ItemList& UserItems);
    void Refresh(const ItemList& Items);
    void RefreshItem(const ItemPtr& I);
    void EndPlay() { ToggleSubToDraggingEvent(false); }
    UIInventorySparePart* NewUIInvSparePartObject(const ItemPtr& I);
    void ToggleSubToDraggingEvent(bool bSub);
    void ToggleSubToDraggingEvent_Entry(UIInventorySparePart* Entry, bool bSub);
    // The entry of a part model, or nullptr.
    UIInventorySparePart* Entry(const std::string& Type, const std::string& UID) const;
    int EntryCount() const;

private:
    void Entry_StartDrag(UIInventorySparePart* e) { EventStartDrag.Invoke(e); }
    void Entry_EndDrag(UIInventorySparePart* e) { EventEndDrag.Invoke(e); }
    void Entry_Drag(Engine::Vec2 p) { EventDragging.Invoke(p); }
    std::map<FSparePart::EType, std::map<std::string, Engine::Ref<UIInventorySparePart>>> UIPartsDataTable;
};

}  // namespace Kordan
