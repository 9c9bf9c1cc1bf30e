/*
 * Handles a part picture from press to drop. UIDragNDrop turns raw pointer callbacks into start,
 * end and click events, moving the picture through UISparePart::OnDrag in between. UISparePart
 * passes these events on with itself as the argument and animates its scale around them. Placing
 * the part is left to the listeners, which can call OnDropToSlot to snap the picture to a cell and
 * write the slot into the record.
 */
#include "garage/UISparePart.h"

#include "car/KordanStatics.h"
#include "core/Configs.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "garage/UIConstructorGrid.h"
#include "ui/SpriteLoad.h"

namespace Kordan {
using Engine::PointerEventData;

void UIDragNDrop::Awake() {
    if (!MyCanvasGroup) MyCanvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!MyRTransform) MyRTransform = Engine::RectTransform::Of(gameObject());
}

void UIDragNDrop::ToggleBlock(bool bBlock) {
    if (MyCanvasGroup) MyCanvasGroup->blocksRaycasts = bBlock;
}

void UIDragNDrop::OnPointerDown(PointerEventData&) { ToggleBlock(false); }

// Catching the pointer is restored here for taps too, which never reach the end of a drag. The tap
// test relies on bDragging still being set when a drag is released, so this has to run before
// OnEndDrag clears it.
void UIDragNDrop::OnPointerUp(PointerEventData&) {
    ToggleBlock(true);
    if (!bDragging) EventOnClick.Invoke(this);
}

void UIDragNDrop::OnBeginDrag(PointerEventData& data) {
    // Other buttons leave bDragging false, so OnDrag and OnEndDrag ignore them and their release
    // counts as a tap.
    if (data.button != Engine::PointerButton::Left) return;
    bDragging = true;
    EventOnStartDrag.Invoke(this);
}

void UIDragNDrop::OnDrag(PointerEventData& data) {
    if (!bDragging) return;
    if (auto* sp = GetComponent<UISparePart>()) sp->OnDrag(data.position);
}

void UIDragNDrop::OnEndDrag(PointerEventData&) {
    if (!bDragging) return;
    // Cleared before the event, so listeners that ask IsDragging() already get false.
    bDragging = false;
    ToggleBlock(true);
    EventOnEndDrag.Invoke(this);
}

void UIDragNDrop::OnDrop(PointerEventData&) { bDragging = false; }

void UISparePart::Awake() {
    if (!DNDComp) DNDComp = GetComponent<UIDragNDrop>();
    if (!Img) Img = GetComponent<Engine::Image>();
}

void UISparePart::OnEnable() {
    // bListening pairs each Add with one Remove; a repeated enable cannot make one click arrive
    // twice.
    if (!DNDComp || bListening) return;
    DNDComp->EventOnStartDrag.Add(this, &UISparePart::DND_EventOnStartDrag);
    DNDComp->EventOnEndDrag.Add(this, &UISparePart::DND_EventOnEndDrag);
    DNDComp->EventOnClick.Add(this, &UISparePart::DND_EventOnClick);
    bListening = true;
}

void UISparePart::OnDisable() {
    if (!DNDComp || !bListening) return;
    DNDComp->EventOnStartDrag.Remove(this, &UISparePart::DND_EventOnStartDrag);
    DNDComp->EventOnEndDrag.Remove(this, &UISparePart::DND_EventOnEndDrag);
    DNDComp->EventOnClick.Remove(this, &UISparePart::DND_EventOnClick);
    bListening = false;
}

void UISparePart::DND_EventOnStartDrag(UIDragNDrop*) {
    EventStartDrag.Invoke(this);
    ScaleUp();
}
void UISparePart::DND_EventOnEndDrag(UIDragNDrop*) {
    EventEndDrag.Invoke(this);
    // Runs after the listeners. If one of them called OnDropToSlot, the shrink has already begun
    // and is simply restarted; if the drag ended nowhere, this is what brings the picture back to
    // scale 1.
    RefreshScale();
}
void UISparePart::DND_EventOnClick(UIDragNDrop*) { EventOnClick.Invoke(this); }

// Binds the picture to a record and forgets any former slot. A null record resets the rotation to
// 0 but requests no icon, so the image keeps what it showed.
void UISparePart::BeginPlay(const SparePartPtr& Record) {
    MyPart = Record;
    MySlot = nullptr;
    ApplyRotation();
    if (Record)
        Plumora::LoadSpriteInto(this, Img,
                                KordanStatics::GetSparePartIconAddrPath(ToString(Record->MyType), Record->UID));
}

void UISparePart::ApplyRotation() {
    // The flip is not shown in the garage.
    gameObject()->SetLocalRotation(MyPart ? MyPart->Rotation : 0);
}

void UISparePart::ToggleRaycastBlock(bool bBlock) {
    if (DNDComp && DNDComp->MyCanvasGroup) DNDComp->MyCanvasGroup->blocksRaycasts = bBlock;
}

void UISparePart::OnDropToSlot(UISparePartSlot* Slot, Engine::GameObject* Parent) {
    if (!Slot) return;
    gameObject()->SetParent(Parent, true);
    // The cell's centre, whatever the slot template's pivot.
    auto* cell = Slot->gameObject()->GetComponent<Engine::RectTransform>();
    gameObject()->SetPosition(cell ? Slot->gameObject()->TransformPoint(cell->LocalRect().Center())
                                   : Slot->gameObject()->Position());
    // Writes through to the shared record, so its other holders see the new slot as well. MySlot
    // is not changed here.
    if (MyPart) MyPart->Slot = Slot->SlotIndex;
    RefreshScale();
}

// The screen point is converted into the parent's rectangle because the local position is relative
// to the parent. With no parent rectangle, or when the conversion fails, the picture stays where
// it is.
void UISparePart::OnDrag(Engine::Vec2 DragPos) {
    auto* parent = gameObject()->Parent();
    auto* rt = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Vec2 local;
    if (rt && rt->ScreenToLocal(DragPos, local)) gameObject()->SetLocalPosition(local);
}

// Only switches raycast blocking off. It comes back through UIDragNDrop's release handling or a
// call to ToggleRaycastBlock(true).
void UISparePart::OnStartDrag() {
    ToggleRaycastBlock(false);
    ScaleUp();
}

void UISparePart::ScaleUp() {
    // The running tween is ended first; otherwise a quick grab and release would leave one tween
    // pulling toward DragScale and another toward 1.
    Engine::Tween::Kill(gameObject());
    Engine::Tween::Scale(gameObject(), DragScale, DragScaleDuration);
}

void UISparePart::RefreshScale() {
    Engine::Tween::Kill(gameObject());
    Engine::Tween::Scale(gameObject(), 1.f, DragScaleDuration);
}

void UISetSparePartColor::Start() {
    if (!AffectedImageComp) AffectedImageComp = GetComponent<Engine::Image>();
    if (AffectedImageComp)
        AffectedImageComp->GetMaterial().SetColor(Engine::Material::RecolorProperty, Configs::GetColor(true));
}

}  // namespace Kordan
