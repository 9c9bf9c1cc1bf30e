/*
 * Builds the drop cells from a template, keeps each cell's occupant and that part's MySlot in
 * step, and passes cell drops on to the grid's listeners. BeginPlay creates the cells before it
 * subscribes, because the subscription covers just the cells that exist at that moment. One flag,
 * bSubscribed, stands for all the cells together.
 */
#include "garage/UIConstructorGrid.h"

#include "engine/ui/RectTransform.h"
#include "garage/UISparePart.h"

namespace Kordan {

void UISparePartSlot::EquipMe(Engine::GameObject* Parent, UISparePart* Part, UISparePart*& PrevPartEquiped) {
    PrevPartEquiped = nullptr;
    if (!Part || EquipedPart.Get() == Part) return;
    // The displaced part comes back to the caller with no slot, so the caller decides where it
    // goes. A null Part or the present occupant changes nothing and reports null.
    PrevPartEquiped = EquipedPart.Get();
    EquipedPart = Part;
    Part->MySlot = this;
    if (PrevPartEquiped) PrevPartEquiped->MySlot = nullptr;
    Part->OnDropToSlot(this, Parent);
}

void UISparePartSlot::Unequip(UISparePart* Part) {
    if (Part && EquipedPart.Get() == Part) EquipedPart = nullptr;
}

void UISparePartSlot::OnDrop(Engine::PointerEventData& data) {
    if (data.pointerDrag && data.dragging) EventOnDrop.Invoke(this);
}

void UIConstructorGrid::InitUIGrid(Vec2Int Size) {
    // This also resets bSubscribed; otherwise BeginPlay's later subscription would return early
    // and the new cells would stay silent.
    ToggleSubToSlots(false);
    for (auto& column : DropSlots)
        for (auto& s : column)
            if (s) Engine::GameObject::Destroy(s->gameObject());
    DropSlots.assign(Size.x, std::vector<Engine::Ref<UISparePartSlot>>(Size.y));
    if (!SlotPrefab) return;
    Engine::GameObject* parent = SlotsParent ? SlotsParent.Get() : gameObject();
    bool sized = false;
    for (int i = 0; i < Size.x; ++i)
        for (int j = 0; j < Size.y; ++j) {
            Engine::GameObject* go = SlotPrefab->Instantiate(parent);
            auto* slot = go ? go->GetComponent<UISparePartSlot>() : nullptr;
            if (!slot) continue;
            auto* rt = Engine::RectTransform::Of(go);
            if (!sized) {
                cell_ = rt->Size();
                sized = true;
            }
            // With 5 columns of width 100, x runs from -250 to 150. Dividing by 2.f keeps the half
            // cell that odd sizes need.
            rt->SetAnchoredPosition({cell_.x * (i - Size.x / 2.f), cell_.y * (j - Size.y / 2.f)});
            slot->BeginPlay({i, j});
            DropSlots[i][j] = slot;
        }
}

void UIConstructorGrid::BeginPlay(Vec2Int Size) {
    InitUIGrid(Size);
    ToggleSubToSlots(true);
}

UISparePartSlot* UIConstructorGrid::GetSlot(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= static_cast<int>(DropSlots.size())) return nullptr;
    const auto& column = DropSlots[X];
    if (Y >= static_cast<int>(column.size())) return nullptr;
    return column[Y].Get();
}

void UIConstructorGrid::ToggleSubToSlots(bool bSub) {
    if (bSub == bSubscribed) return;
    for (auto& column : DropSlots)
        for (auto& s : column) {
            if (!s) continue;
            if (bSub)
                s->EventOnDrop.Add(this, &UIConstructorGrid::Slot_EventOnDrop);
            else
                s->EventOnDrop.Remove(this, &UIConstructorGrid::Slot_EventOnDrop);
        }
    bSubscribed = bSub;
}

}  // namespace Kordan
