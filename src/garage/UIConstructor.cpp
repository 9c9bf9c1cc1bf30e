/*
 * Turns drags, clicks and keys in the garage into changes of the placed part views, and reports
 * them through three events that the model side acts on. A part is first made CurrentDraggablePart
 * and put under the temporary holder; every placement then goes through UIGrid_EventOnDrop,
 * whether it comes from the player, the initial fill or a shift. ClearTempDraggables ends each
 * drag by recycling what is still in the holder, except the pilot, which goes back to its cell.
 * EquipedParts lists the placed views and serves turning, clearing, picking by pointer and framing
 * the car in the lobby.
 */
#include "garage/UIConstructor.h"

#include <algorithm>
#include <cmath>

#include "car/KordanStatics.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIConstructorGrid.h"
#include "garage/UIDisconnectedPartController.h"
#include "garage/UIInventory.h"
#include "garage/UILobby.h"
#include "garage/UISparePart.h"
#include "services/Audio.h"
#include "services/PoolExtensionMethods.h"
#include "services/TheObjectPool.h"
#include "ui/ClickListener.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {
using ESide = FSparePart::ESide;

void UIConstructor::BeginPlay(const Grid& Grid, const ItemList& UserItems) {
    // References set by the scene are kept, and only missing ones are searched for.
    if (!UIGrid) UIGrid = gameObject()->GetComponentInChildren<UIConstructorGrid>(true);
    if (!UIInv) UIInv = gameObject()->GetComponentInChildren<UIInventory>(true);
    if (!UIDiscPartInd) UIDiscPartInd = GetComponent<UIDisconnectedPartController>();
    if (!TempDraggableIsHere) TempDraggableIsHere = gameObject()->FindChild("TempDraggableIsHere");
    if (UIGrid && UIInv) {
        // Emptied first because filling the grid adds each placed view again.
        EquipedParts.clear();
        UIGridInitialization(Grid);
        UIInvInitialization(UserItems);
    } else {
        Engine::Log::Error("Something totally wrong here!", this);
    }
    if (ClickListen && !bClickSubscribed) {
        ClickListen->EventOnClick.Add(this, &UIConstructor::ClickListen_EventOnClick);
        bClickSubscribed = true;
    }
    bStarted = true;
}

void UIConstructor::EndPlay() {
    // Both the constructor's EndPlay and its OnDestroy lead here, so a repeat has to do nothing.
    if (!bStarted) return;
    bStarted = false;
    if (UIGrid) {
        UIGrid->EndPlay();
        UIGrid->EventOnDrop.Remove(this, &UIConstructor::UIGrid_EventOnDrop);
    }
    if (UIInv) {
        UIInv->EndPlay();
        UIInv->EventStartDrag.Remove(this, &UIConstructor::UIInv_EventStartDrag);
        UIInv->EventDragging.Remove(this, &UIConstructor::UIInv_EventDragging);
        UIInv->EventEndDrag.Remove(this, &UIConstructor::UIInv_EventEndDrag);
    }
    if (ClickListen && bClickSubscribed)
        ClickListen->EventOnClick.Remove(this, &UIConstructor::ClickListen_EventOnClick);
    bClickSubscribed = false;
}

void UIConstructor::UIGridInitialization(const Grid& Grid) {
    const int w = static_cast<int>(Grid.size());
    // The height is taken from the first column; the loop below relies on all columns being
    // equally tall.
    const int h = w > 0 ? static_cast<int>(Grid[0].size()) : 0;
    UIGrid->InitUIGrid({w, h});
    UIGrid->ToggleSubToSlots(true);
    // Removed before it is added, so a repeated BeginPlay leaves a single subscription and a drop
    // is handled once.
    UIGrid->EventOnDrop.Remove(this, &UIConstructor::UIGrid_EventOnDrop);
    UIGrid->EventOnDrop.Add(this, &UIConstructor::UIGrid_EventOnDrop);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (Grid[x][y]) {
                // A saved part is placed as if the player had dragged it: the new view becomes the
                // current draggable, and the drop puts it into its cell. The equip events this
                // raises are meant to go unheard, so the model must subscribe afterwards.
                InitNewDraggable(Grid[x][y]);
                UIGrid_EventOnDrop(UIGrid->GetSlot(x, y));
            }
}

void UIConstructor::UIInvInitialization(const ItemList& UserItems) {
    UIInv->BeginPlay(UserItems);
    UIInv->EventStartDrag.Add(this, &UIConstructor::UIInv_EventStartDrag);
    UIInv->EventDragging.Add(this, &UIConstructor::UIInv_EventDragging);
    UIInv->EventEndDrag.Add(this, &UIConstructor::UIInv_EventEndDrag);
}

// ------------------------------------------------------------ dragging out of the list

void UIConstructor::UIInv_EventStartDrag(UIInventorySparePart* Entry) {
    if (!Entry) return;
    InitNewDraggable(KordanStatics::AsPart(Entry->MyItem));
    // Placed parts stop catching the pointer during a drag, so the drop reaches the cell beneath
    // them and a taken cell can be replaced.
    ToggleEquipedPartsRaycastBlock(false);
}

void UIConstructor::InitNewDraggable(const SparePartPtr& Record) {
    if (!Record) return;
    // The view comes from a pool. If there is none to be had, CurrentDraggablePart stays as it was
    // and no drag begins.
    Engine::GameObject* go = Plumora::TheObjectPool::Get(PartPoolTag, false);
    auto* part = go ? go->GetComponent<UISparePart>() : nullptr;
    if (!part) return;
    go->SetParent(TempDraggableIsHere ? TempDraggableIsHere.Get() : gameObject(), false);
    // A view from the pool may still have the scale of its last use.
    go->SetLocalScale({1, 1});
    CurrentDraggablePart = part;
    part->BeginPlay(Record);
    part->ToggleRaycastBlock(false);
    part->ScaleUp();
}

void UIConstructor::UIInv_EventDragging(Engine::Vec2 Position) {
    if (CurrentDraggablePart) CurrentDraggablePart->OnDrag(Position);
}

// A part dropped on a cell has left the holder by now, so this recycles only one that was let go
// elsewhere.
void UIConstructor::UIInv_EventEndDrag(UIInventorySparePart*) { ClearTempDraggables(); }

// ------------------------------------------------------------ placed parts

void UIConstructor::EquipedPart_EventOnStartDrag(UISparePart* Part) {
    if (!Part) return;
    CurrentDraggablePart = Part;
    Part->gameObject()->SetParent(TempDraggableIsHere ? TempDraggableIsHere.Get() : gameObject(), true);
    // The cell view is freed here, but the record's own Slot is left alone: the model needs it to
    // find the cell being vacated, and the pilot needs it to find its way back.
    if (Part->MySlot) Part->MySlot->Unequip(Part);
    Part->MySlot = nullptr;
    // The part leaves the car when it is picked up, not when it is dropped. Letting go outside the
    // grid therefore needs no further model change, and a new cell simply equips it again.
    Event_UISparePart_UNEquiped.Invoke(Part);
    ToggleEquipedPartsRaycastBlock(false);
}

void UIConstructor::EquipedPart_EventOnEndDrag(UISparePart*) { ClearTempDraggables(); }

void UIConstructor::EquipedPart_EventOnClick(UISparePart* Part) { RotatePart(Part, -90); }

void UIConstructor::UIGrid_EventOnDrop(UISparePartSlot* Slot) {
    // A drop on a taken cell saves the car twice (the old part off, the new one on): stored together.
    Engine::Prefs::Batch batch;
    UISparePart* part = CurrentDraggablePart.Get();
    // The pilot's cell takes no other part. A refused part stays in the holder and is cleared
    // below.
    if (part && Slot && !IsPilot(Slot->EquipedPart.Get())) {
        UISparePart* previous = nullptr;
        Slot->EquipMe(SparePartParent ? SparePartParent.Get() : gameObject(), part, previous);
        ToggleEquipedPart(part, true);
        CurrentDraggablePart = nullptr;
        if (previous) {
            previous->gameObject()->SetParent(TempDraggableIsHere ? TempDraggableIsHere.Get() : gameObject(), true);
            // Must come before the equip event. Otherwise the model would find the old part in the
            // cell, take it off itself, and then take it off a second time here, adding it twice
            // to the unequipped store.
            Event_UISparePart_UNEquiped.Invoke(previous);
        }
        if (DragToEquipHint) DragToEquipHint->SetActive(false);
        Event_UISparePart_Equiped.Invoke(part);
    }
    // Recycles the part that was pushed out of the cell, or the dragged one if the drop was
    // refused.
    ClearTempDraggables();
    ToggleEquipedPartsRaycastBlock(true);
}

void UIConstructor::ClearTempDraggables() {
    if (TempDraggableIsHere && !TempDraggableIsHere->Children().empty()) {
        // A copy, because placing the pilot back or recycling a view changes the holder's children
        // during the loop.
        const std::vector<Engine::GameObject*> children = TempDraggableIsHere->Children();
        for (auto* child : children) {
            auto* part = child ? child->GetComponent<UISparePart>() : nullptr;
            if (!part) continue;
            // The car must not lose its pilot, so it is dropped again on the cell its record still
            // names. This calls back into this method, but by then the placed pilot is out of the
            // holder.
            if (IsPilot(part) && UIGrid) {
                CurrentDraggablePart = part;
                UIGrid_EventOnDrop(UIGrid->GetSlot(part->MyPart->Slot));
                continue;
            }
            ToggleEquipedPart(part, false);
            // The second argument means connected, so true takes the mark off before the view goes
            // back for reuse.
            if (UIDiscPartInd) UIDiscPartInd->ToggleDisconnectInfication(part, true);
            if (CurrentDraggablePart.Get() == part) CurrentDraggablePart = nullptr;
            // The view gives up its cell and record, so that its next user does not start with
            // those of the old part.
            part->MySlot = nullptr;
            part->MyPart = nullptr;
            Plumora::ExtensionMethods::CustomDestroy(child);
        }
    }
    CurrentDraggablePart = nullptr;
    // Outside the open constructor placed parts do not catch the pointer, which leaves the tap on
    // the car to ClickListen.
    ToggleEquipedPartsRaycastBlock(bOpen);
}

// False for null, so an empty cell passes the test in UIGrid_EventOnDrop.
bool UIConstructor::IsPilot(const UISparePart* Part) {
    return Part && Part->MyPart && Part->MyPart->MyType == FSparePart::EType::PILOT;
}

// Always unsubscribes and unlists first, so calling it twice with true still leaves one
// subscription and one entry. Entries whose view is gone are dropped on the way.
void UIConstructor::ToggleEquipedPart(UISparePart* Part, bool bSubs) {
    if (!Part) return;
    Part->EventStartDrag.Remove(this, &UIConstructor::EquipedPart_EventOnStartDrag);
    Part->EventEndDrag.Remove(this, &UIConstructor::EquipedPart_EventOnEndDrag);
    Part->EventOnClick.Remove(this, &UIConstructor::EquipedPart_EventOnClick);
    std::erase_if(EquipedParts, [Part](const Engine::Ref<UISparePart>& p) { return !p || p.Get() == Part; });
    if (!bSubs) return;
    Part->EventStartDrag.Add(this, &UIConstructor::EquipedPart_EventOnStartDrag);
    Part->EventEndDrag.Add(this, &UIConstructor::EquipedPart_EventOnEndDrag);
    Part->EventOnClick.Add(this, &UIConstructor::EquipedPart_EventOnClick);
    EquipedParts.emplace_back(Part);
    // A part placed while the constructor is closed can change the car's height, so its place in
    // the lobby is worked out again.
    if (!bOpen) FrameLobbyCar();
}

void UIConstructor::ToggleEquipedPartsRaycastBlock(bool bEnable) {
    for (auto& p : EquipedParts)
        if (p) p->ToggleRaycastBlock(bEnable);
}

// ------------------------------------------------------------ turning

void UIConstructor::ApplyRotation(UISparePart* Part, float NewRotation) {
    Part->gameObject()->SetLocalRotation(NewRotation);
    // Read back from the picture, as an angle in [0, 360).
    float r = std::fmod(Part->gameObject()->Local().rotation, 360.f);
    // fmod keeps the sign: -90 stays -90 and becomes 270 here, while 450 has already become 90.
    if (r < 0) r += 360.f;
    // Rounded to whole degrees, so an angle read back as 89.9999 is stored as 90 and small errors
    // do not add up over many turns.
    Part->MyPart->Rotation = std::round(r);
    // The record holds the new angle by now, so the listener checks the links as they are after
    // the turn.
    Event_UISparePart_Rotated.Invoke(Part);
    if (LobbyGameMode::Exist()) LobbyGameMode::I()->UpdateCar();
}

// Tells whether a part may be turned; the null checks here also cover both callers. One ALL
// connector, or no connector list, is enough to keep the rotation fixed.
static bool Turns(const UISparePart* Part) {
    if (!Part || !Part->MyPart || !Part->MyPart->Connectors) return false;
    for (auto s : *Part->MyPart->Connectors)
        if (s == ESide::ALL) return false;
    return true;
}

void UIConstructor::RotatePart(UISparePart* Part, float Angle) {
    if (!Turns(Part)) return;
    // The angle is subtracted, so the -90 of a click or key adds a quarter turn: 180 becomes 270,
    // and 270 becomes 360, which is stored as 0.
    ApplyRotation(Part, Part->MyPart->Rotation - Angle);
}

// Unlike RotatePart, the angle is the final one and not a step from the current one.
void UIConstructor::SetPartRotation(UISparePart* Part, float Angle) {
    if (!Turns(Part)) return;
    ApplyRotation(Part, Angle);
}

void UIConstructor::TogglePartDisconnectionIndication(Vec2Int Slot, bool bConnected) {
    auto* slot = UIGrid ? UIGrid->GetSlot(Slot) : nullptr;
    if (slot && slot->EquipedPart && UIDiscPartInd)
        UIDiscPartInd->ToggleDisconnectInfication(slot->EquipedPart.Get(), bConnected);
}

void UIConstructor::RefreshInv(const ItemList& Items) {
    if (UIInv) UIInv->Refresh(Items);
}
void UIConstructor::RefreshInvItem(const ItemPtr& I) {
    if (UIInv) UIInv->RefreshItem(I);
}

// ------------------------------------------------------------ clearing and shifting

void UIConstructor::Clear() {
    // A copy, because each removal erases its entry from EquipedParts.
    const auto parts = EquipedParts;
    for (auto& p : parts)
        if (p && !IsPilot(p.Get())) {
            // A drag that starts and ends without a drop takes the part out of the car and
            // recycles its view.
            EquipedPart_EventOnStartDrag(p.Get());
            EquipedPart_EventOnEndDrag(p.Get());
        }
}

void UIConstructor::TakeOff(UISparePart* Part) {
    // Not during a drag: starting another would replace CurrentDraggablePart, and ending it would
    // clear the part in the player's hand.
    if (!Part || IsPilot(Part) || CurrentDraggablePart) return;
    EquipedPart_EventOnStartDrag(Part);
    EquipedPart_EventOnEndDrag(Part);
}

void UIConstructor::MoveAllParts(const Grid& Grid, ESide MoveDirection) {
    const int W = static_cast<int>(Grid.size());
    const int H = W > 0 ? static_cast<int>(Grid[0].size()) : 0;
    // Each walk begins beside the free edge, so a part's target has been vacated before it moves.
    // With 5 columns, LEFT moves x 1 to 0, then 2 to 1, while RIGHT moves 3 to 4, then 2 to 3. The
    // edge line itself is left out, as the caller has found it empty.
    switch (MoveDirection) {
        case ESide::LEFT:
            for (int y = 0; y < H; ++y)
                for (int x = 1; x < W; ++x) ShiftPart({x, y}, {-1, 0});
            break;
        case ESide::TOP:
            for (int y = H - 2; y >= 0; --y)
                for (int x = 0; x < W; ++x) ShiftPart({x, y}, {0, 1});
            break;
        case ESide::RIGHT:
            for (int y = 0; y < H; ++y)
                for (int x = W - 2; x >= 0; --x) ShiftPart({x, y}, {1, 0});
            break;
        case ESide::BOTTOM:
            for (int y = 1; y < H; ++y)
                for (int x = 0; x < W; ++x) ShiftPart({x, y}, {0, -1});
            break;
        default:
            break;
    }
}

void UIConstructor::ShiftPart(Vec2Int Slot, Vec2Int Delta) {
    if (!UIGrid) return;
    MovePartToANewSlot(UIGrid->GetSlot(Slot), UIGrid->GetSlot(Slot + Delta));
}

void UIConstructor::MovePartToANewSlot(UISparePartSlot* From, UISparePartSlot* To) {
    // A taken target is refused, because a drop there would push its part out of the car instead
    // of shifting it.
    if (!To || To->EquipedPart) {
        Engine::Log::Error("Bad slot for equipping! Null or not empty!", this);
        return;
    }
    if (!From) {
        Engine::Log::Error("Something went wrong!", this);
        return;
    }
    if (UISparePart* part = From->EquipedPart.Get()) {
        EquipedPart_EventOnStartDrag(part);
        // Dropped directly, without ending the drag first, so that the pilot moves along with the
        // rest instead of being returned to its old cell.
        UIGrid_EventOnDrop(To);
    }
}

// ------------------------------------------------------------ opening and closing

void UIConstructor::FrameLobbyCar() {
    // Starts reversed, so the first part sets both limits. With no parts top stays below bottom,
    // and the car keeps scale 1 and the default centre.
    float top = -1e9f, bottom = 1e9f;
    for (auto& p : EquipedParts) {
        if (!p || !p->MySlot) continue;
        auto* rt = Engine::RectTransform::Of(p->MySlot->gameObject());
        if (!rt) continue;
        // The cell's centre in the grid's units, whatever the slot's pivot.
        const float y = rt->AnchoredPosition().y + rt->LocalRect().Center().y, h = rt->Size().y;
        top = std::max(top, y + h / 2);
        bottom = std::min(bottom, y - h / 2);
    }
    float scale = 1, y = LobbyCarCentre.y;
    const float room = LobbyCarTop - LobbyCarBottom;
    if (top > bottom && room > 0) {
        // Only ever shrinks: a car 600 high in a room of 300 gets 0.5, and one 200 high stays at
        // 1.
        scale = std::min(1.f, room / (top - bottom));
        // The limits are scaled before comparing. With scale 0.5, top 500, y 0 and LobbyCarTop
        // 200, the top would be at 250, so y becomes -50. As the scaled car fits the room,
        // correcting one end does not push the other out.
        if (y + scale * top > LobbyCarTop) y = LobbyCarTop - scale * top;
        if (y + scale * bottom < LobbyCarBottom) y = LobbyCarBottom - scale * bottom;
    }
    for (auto& e : LobbyCarElements) {
        if (!e) continue;
        e->HiddenPosition = {LobbyCarCentre.x, y};
        e->HiddenScale = {scale, scale};
        // In the lobby already: take the new place at once rather than drift to it.
        auto* rt = Engine::RectTransform::Of(e->gameObject());
        // An element in the middle of a tween is left alone, since the tween would overwrite
        // values set here.
        if (!bOpen && rt && !Engine::Tween::IsTweening(e->gameObject()) && !Engine::Tween::IsTweening(rt)) {
            rt->SetAnchoredPosition(e->HiddenPosition);
            e->gameObject()->SetLocalScale(e->HiddenScale);
        }
    }
}

void UIConstructor::Toggle(bool bShow) {
    bOpen = bShow;
    if (!bShow) FrameLobbyCar();
    for (auto& e : ShowHideElemets) {
        if (!e) continue;
        if (bShow)
            e->Show(false);
        else
            e->Hide(false);
    }
    if (bShow) DragHintRoutine();
    ToggleEquipedPartsRaycastBlock(bShow);
    if (BackgroundImage) {
        // Ends a fade still running, so quick opening and closing does not leave two fades pulling
        // the alpha both ways.
        Engine::Tween::Kill(BackgroundImage.Get());
        Engine::Tween::Fade(BackgroundImage.Get(), bShow ? 1.f : 0.f, BackgroundFadeTime);
    }
    // The tap area that opens the constructor is active only while it is closed.
    if (ClickListen) ClickListen->gameObject()->SetActive(!bShow);
}

void UIConstructor::ClickListen_EventOnClick() {
    if (auto* audio = Plumora::Audio::Get()) audio->PlaySound(Constants::Sounds::Click, -1);
    // Goes through the lobby screen instead of calling Toggle directly, as Escape does for
    // closing.
    if (LobbyGameMode::Exist() && LobbyGameMode::I()->UI) LobbyGameMode::I()->UI->ToggleConstructorMode(true);
}

void UIConstructor::DragHintRoutine() {
    if (!DragToEquipHint) return;
    // Without a combat counter the hint is always shown. With HintCombats at 3, it shows after 2
    // combats and no longer after 3.
    DragToEquipHint->SetActive(!TotalCombats || TotalCombats() < HintCombats);
}

// ------------------------------------------------------------ desktop keys

UISparePart* UIConstructor::PartAt(Engine::Vec2 Screen) const {
    // Walks from the newest entry back, so where views overlap the part placed last is picked.
    for (auto it = EquipedParts.rbegin(); it != EquipedParts.rend(); ++it)
        if (*it && Engine::RectTransform::Of((*it)->gameObject())->ContainsScreenPoint(Screen)) return it->Get();
    return nullptr;
}

void UIConstructor::Update() {
    if (bOpen) HandleKeys();
}

void UIConstructor::HandleKeys() {
    using Engine::Input;
    // Keys typed into a text field (the design's name) are the field's.
    if (CurrentDraggablePart || Engine::InputField::Focused()) return;
    if (Input::GetKeyDown("Escape")) {
        if (LobbyGameMode::Exist() && LobbyGameMode::I()->UI) LobbyGameMode::I()->UI->ToggleConstructorMode(false);
        return;
    }
    const bool turn = Input::GetKeyDown("R");
    const bool remove = Input::GetKeyDown("Delete") || Input::GetKeyDown("Backspace");
    if (!turn && !remove) return;
    // Null when the pointer is over no part; RotatePart and TakeOff both accept that and do
    // nothing.
    UISparePart* part = PartAt(Input::PointerPosition());
    if (turn) RotatePart(part, -90);
    if (remove) TakeOff(part);
}

}  // namespace Kordan
