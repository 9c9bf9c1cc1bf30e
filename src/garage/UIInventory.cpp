/*
 * Sorts pointer gestures on the list's entries into part drags, scrolling and taps, and keeps the
 * entries in a table by part type and UID. A part drag climbs from UIInvDrag through
 * UIInventorySparePart to UIInventory, which passes it to its own listeners. Item changes travel
 * the other way: RefreshItem updates the matching entry, or builds and subscribes one when there
 * is none. An entry's MyItem feeds its count, its icon and whether it may start a drag.
 */
#include "garage/UIInventory.h"

#include <fmt/format.h>

#include <cmath>

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"
#include "core/Locale.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/SpriteLoad.h"
#include "ui/UISparePartInfoPanels.h"

namespace Kordan {
using Engine::PointerEventData;

// ------------------------------------------------------------ gestures of one entry

void UIInvDrag::OnPointerDown(PointerEventData& data) {
    bReadyToDrag = false;
    // The scroll view hears of every press, since the choice between scrolling and pulling a part
    // out falls only when the drag begins.
    if (MyScrollRect) MyScrollRect->OnInitializePotentialDrag(data);
}

void UIInvDrag::OnBeginDrag(PointerEventData& data) {
    const Engine::Vec2 d = data.position - data.pressPosition;
    // A first movement of (12, 5) with the left button pulls the part out, while (5, 12) scrolls.
    // A tie such as (8, 8) scrolls too, and so does a sideways drag with another button. The
    // choice then holds until the drag ends, whatever way the pointer turns.
    if (std::abs(d.x) > std::abs(d.y) && data.button == Engine::PointerButton::Left) {
        bReadyToDrag = true;
    } else if (!bReadyToDrag) {
        if (MyScrollRect) MyScrollRect->OnBeginDrag(data);
        return;
    }
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>())
        Event_InvDrag_Begin.Invoke(rt->gameObject()->Position());
}

void UIInvDrag::OnDrag(PointerEventData& data) {
    if (!bReadyToDrag) {
        if (MyScrollRect) MyScrollRect->OnDrag(data);
        return;
    }
    // Only this event carries the pointer's position; begin and end send the entry's own position,
    // which UIInventorySparePart ignores.
    Event_InvDrag_OnDrag.Invoke(data.position);
}

void UIInvDrag::OnEndDrag(PointerEventData& data) {
    if (!bReadyToDrag) {
        if (MyScrollRect) MyScrollRect->OnEndDrag(data);
    } else if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) {
        Event_InvDrag_End.Invoke(rt->AnchoredPosition());
    }
    // Cleared last, because the branches above still need it to know who owned the drag.
    bReadyToDrag = false;
}

// ------------------------------------------------------------ one entry

void UIInventorySparePart::OnEnable() {
    if (bIconPending) InitIcon();
    if (!DragComp) DragComp = GetComponent<UIInvDrag>();
    // bListening keeps a repeated enable from adding the handlers twice, which would report each
    // drag twice.
    if (!DragComp || bListening) return;
    DragComp->Event_InvDrag_Begin.Add(this, &UIInventorySparePart::Drag_Begin);
    DragComp->Event_InvDrag_OnDrag.Add(this, &UIInventorySparePart::Drag_OnDrag);
    DragComp->Event_InvDrag_End.Add(this, &UIInventorySparePart::Drag_End);
    bListening = true;
}

void UIInventorySparePart::OnDisable() {
    if (!DragComp || !bListening) return;
    DragComp->Event_InvDrag_Begin.Remove(this, &UIInventorySparePart::Drag_Begin);
    DragComp->Event_InvDrag_OnDrag.Remove(this, &UIInventorySparePart::Drag_OnDrag);
    DragComp->Event_InvDrag_End.Remove(this, &UIInventorySparePart::Drag_End);
    bListening = false;
}

void UIInventorySparePart::Drag_Begin(Engine::Vec2) {
    // Taps do not open the description from here until Drag_End. A scrolling drag never reaches
    // this handler, so it leaves the flag alone.
    bClickListen = false;
    // An entry whose count is 0 cannot be dragged out.
    if (bActive) EventOnStartDrag.Invoke(this);
}

void UIInventorySparePart::Drag_End(Engine::Vec2) {
    // This is sent even for an entry with count 0, whose start was never reported, so listeners
    // must accept an end, and movement, without a start.
    EventOnEndDrag.Invoke(this);
    bClickListen = true;
}

void UIInventorySparePart::BeginPlay(const ItemPtr& UserItem, Engine::ScrollRect* Scroll,
                                     UISparePartInfoPanels* InfoPanels) {
    // MyItem has to be set before InitIcon, which reads the icon's type and UID from it.
    RefreshState(UserItem);
    InitIcon();
    if (!DragComp) DragComp = GetComponent<UIInvDrag>();
    if (DragComp) DragComp->MyScrollRect = Scroll;
    // Without the configs, or when the UID is not in them, the rarity label is left as it was.
    if (Configs::Exist() && Configs::I()->AllSpares && UserItem)
        if (auto part = Configs::I()->AllSpares->GetByUID(UserItem->UID)) SetRarityLabel(part->Rarity);
    IPanels = InfoPanels;
}

void UIInventorySparePart::RefreshState(const ItemPtr& UserItem) {
    MyItem = UserItem;
    RefreshAmount();
}

void UIInventorySparePart::RefreshAmount() {
    // A missing item counts as 0: the label shows 0, the picture drops to a quarter of its opacity
    // and bActive blocks the drag. An amount of 3 shows 3 at full opacity and can be dragged.
    const int amount = MyItem ? MyItem->Amount : 0;
    if (AmountLabel) AmountLabel->text = fmt::format("{}", amount);
    if (ItemImage)
        if (auto* group = ItemImage->gameObject()->GetComponent<Engine::CanvasGroup>())
            group->alpha = amount <= 0 ? 0.25f : 1.f;
    bActive = amount > 0;
}

void UIInventorySparePart::InitIcon() {
    // A part model won while the garage is closed gets its entry in the hidden list; its
    // picture loads once the list is shown, as a load runs only on a shown object.
    bIconPending = !gameObject()->ActiveInHierarchy();
    // While the flag is set the load is skipped, and OnEnable calls this method again.
    if (MyItem && !bIconPending)
        Plumora::LoadSpriteInto(this, ItemImage, KordanStatics::GetSparePartIconAddrPath(MyItem->Type, MyItem->UID));
}

void UIInventorySparePart::SetRarityLabel(FSparePart::ERarity Rar) {
    if (!RarityLabel) return;
    RarityLabel->text = Plumora::Locale::GetText(std::string("SID_") + ToString(Rar));
    RarityLabel->color = KordanStatics::GetRarityColor(Rar);
}

void UIInventorySparePart::OnPointerClick(PointerEventData&) {
    if (bClickListen) OnInfoClick();
}

void UIInventorySparePart::OnInfoClick() {
    if (IPanels && MyItem) IPanels->ShowInfoPanel(gameObject(), MyItem->UID);
}

// ------------------------------------------------------------ the list

void UIInventory::BeginPlay(const ItemList& UserItems) {
    UIPartsDataTable.clear();
    for (auto& item : UserItems) NewUIInvSparePartObject(item);
    // Entries are built unsubscribed, so this single pass connects them all; RefreshItem has to do
    // it itself for an entry added later.
    ToggleSubToDraggingEvent(true);
}

void UIInventory::Refresh(const ItemList& Items) {
    // Models absent from Items keep their last count, so a model that ran out must be passed with
    // amount 0 to be dimmed.
    for (auto& i : Items) RefreshItem(i);
}

void UIInventory::RefreshItem(const ItemPtr& I) {
    if (!I) return;
    if (auto* e = Entry(I->Type, I->UID)) {
        e->RefreshState(I);
        return;
    }
    if (auto* e = NewUIInvSparePartObject(I)) ToggleSubToDraggingEvent_Entry(e, true);
}

UIInventorySparePart* UIInventory::NewUIInvSparePartObject(const ItemPtr& I) {
    if (!I) return nullptr;
    const auto key = KordanStatics::SpareType(I);
    auto& byUid = UIPartsDataTable[key];
    // A second item with the same type and UID is logged and refused, and the first entry stays. A
    // key whose entry object is gone does not count as a duplicate and is filled again.
    if (auto it = byUid.find(I->UID); it != byUid.end() && it->second) {
        Engine::Log::Error(fmt::format("Duplicated items with UID : {0} in {1} type", I->UID, ToString(key)), this);
        return nullptr;
    }
    if (!UIInvSparePrefab) return nullptr;
    Engine::GameObject* go = UIInvSparePrefab->Instantiate(Content ? Content.Get() : gameObject());
    auto* entry = go ? go->GetComponent<UIInventorySparePart>() : nullptr;
    if (!entry) return nullptr;
    go->SetAsLastSibling();
    byUid[I->UID] = entry;
    entry->BeginPlay(I, Scroll.Get(), InfoPanels.Get());
    return entry;
}

UIInventorySparePart* UIInventory::Entry(const std::string& Type, const std::string& UID) const {
    auto parsed = ParseEType(Type);
    // A type name that does not parse is looked up under TBA. Using find, unlike the [] in
    // NewUIInvSparePartObject, adds no empty rows to the table.
    auto t = UIPartsDataTable.find(parsed ? *parsed : FSparePart::EType::TBA);
    if (t == UIPartsDataTable.end()) return nullptr;
    auto u = t->second.find(UID);
    return u == t->second.end() ? nullptr : u->second.Get();
}

int UIInventory::EntryCount() const {
    int n = 0;
    for (auto& [type, byUid] : UIPartsDataTable)
        for (auto& [uid, e] : byUid) n += e ? 1 : 0;
    return n;
}

void UIInventory::ToggleSubToDraggingEvent(bool bSub) {
    for (auto& [type, byUid] : UIPartsDataTable)
        for (auto& [uid, e] : byUid) ToggleSubToDraggingEvent_Entry(e.Get(), bSub);
}

void UIInventory::ToggleSubToDraggingEvent_Entry(UIInventorySparePart* Entry, bool bSub) {
    if (!Entry) return;
    // Removing first keeps a second subscription from doubling the events.
    Entry->EventOnStartDrag.Remove(this, &UIInventory::Entry_StartDrag);
    Entry->EventOnDrag.Remove(this, &UIInventory::Entry_Drag);
    Entry->EventOnEndDrag.Remove(this, &UIInventory::Entry_EndDrag);
    if (!bSub) return;
    Entry->EventOnStartDrag.Add(this, &UIInventory::Entry_StartDrag);
    Entry->EventOnDrag.Add(this, &UIInventory::Entry_Drag);
    Entry->EventOnEndDrag.Add(this, &UIInventory::Entry_EndDrag);
}

}  // namespace Kordan
