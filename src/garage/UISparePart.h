// garage/: the lobby and its garage. LobbyGameMode runs the lobby scene; Constructor is the
// model side of the garage (which parts are on the car, which are free, when the car is
// saved); UIConstructor is the garage screen (grid, part pictures, drag and drop) and
// UIInventory its list of free parts; UILobby is the lobby's screen root. The lobby gets
// the player's profile from the scene builder, never from the game's top.
//
// UISparePart: one part picture of the garage, on the grid or being dragged, and its pointer
// handling (UIDragNDrop). A press stops the picture catching the pointer, so the cell below
// receives the drop; a release without a drag is a tap. Only the primary button (or a
// finger) drags; the other buttons only tap.
#pragma once
#include <memory>

#include "car/FSparePart.h"
#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Kordan {

class UISparePartSlot;

class UIDragNDrop : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler,
                    public Engine::IDropHandler {
public:
    Engine::Event<UIDragNDrop*> EventOnStartDrag;
    Engine::Event<UIDragNDrop*> EventOnEndDrag;
    Engine::Event<UIDragNDrop*> EventOnClick;
    Engine::Ref<Engine::CanvasGroup> MyCanvasGroup;
    Engine::Ref<Engine::RectTransform> MyRTransform;

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnDrop(Engine::PointerEventData& data) override;
    bool IsDragging() const { return bDragging; }

private:
    void ToggleBlock(bool bBlock);
    bool bDragging = false;
};

class UISparePart : public Engine::Component {
public:
    Engine::Event<UISparePart*> EventStartDrag;
    Engine::Event<UISparePart*> EventEndDrag;
    Engine::Event<UISparePart*> EventOnClick;
    Engine::Ref<UIDragNDrop> DNDComp;
    Engine::Ref<UISparePartSlot> MySlot;
    Engine::Ref<Engine::Image> Img;
    SparePartPtr MyPart;
    float DragScale = 1.25f;
    float DragScaleDuration = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void BeginPlay(const SparePartPtr& Record);
    void ToggleRaycastBlock(bool bBlock);
    void OnDropToSlot(UISparePartSlot* Slot, Engine::GameObject* Parent);
    // Places the picture at a screen point. (The pointer's own drag callback stays visible:
    // the garage's drag handler calls this one.)
    using Engine::Component::OnDrag;
    void OnDrag(Engine::Vec2 DragPos);
    void OnStartDrag();
    void ScaleUp();
    void RefreshScale();
    // Shows the record's rotation.
    void ApplyRotation();

private:
    void DND_EventOnStartDrag(UIDragNDrop*);
    void DND_EventOnEndDrag(UIDragNDrop*);
    void DND_EventOnClick(UIDragNDrop*);
    bool bListening = false;
};

// Tints the picture's recolourable areas in the player's colour.
class UISetSparePartColor : public Engine::Component {
public:
    Engine::Ref<Engine::Image> AffectedImageComp;
    void Start() override;
};

}  // namespace Kordan
