/*
 * Puts description pop-ups at the inventory entry that asked for them, loading new ones until the
 * limit is reached and then recycling from the front of the queue. A request either re-initialises
 * a loaded pop-up at once or starts a loading routine. Both paths end in Init, which sets the
 * parent, the text, the show animation and the timer for hiding.
 */
#include "ui/UISparePartInfoPanels.h"

#include "core/Locale.h"

namespace Kordan {

void UISparePartPopup::Init(Engine::GameObject* ParentPosition, const std::string& ItemId) {
    // A re-used pop-up may still have a timer from its last showing, which would hide the new text
    // too early.
    pendingHide_.Kill();
    itemId_ = ItemId;
    if (ParentPosition) {
        gameObject()->SetParent(ParentPosition, false);
        if (auto* rt = Engine::RectTransform::Of(gameObject())) rt->SetAnchoredPosition({0, 0});
    }
    gameObject()->SetAsLastSibling();
    if (auto* t = InfoText.Get()) t->text = Plumora::Locale::GetText("SID_SP_DESC_" + ItemId);
    if (auto* she = SHE.Get()) she->Show(true);
    pendingHide_ = Engine::Tween::Delay(
        HideAfterSec, [this] { Hide(); }, false, this);
}

void UISparePartPopup::Hide() {
    pendingHide_.Kill();
    if (auto* she = SHE.Get()) she->Hide(false);
}

void UISparePartInfoPanels::ShowInfoPanel(Engine::GameObject* ParentPosition, const std::string& ItemID) {
    // Forget pop-ups whose object went away with their inventory entry.
    std::erase_if(InfoPanels, [](const Engine::Ref<UISparePartPopup>& p) { return !p; });
    // With A, B and C loaded, the request takes A and leaves the queue as B, C, A.
    if (Count() >= MaxPanels && !InfoPanels.empty()) {
        auto oldest = InfoPanels.front();
        InfoPanels.pop_front();
        oldest->gameObject()->SetActive(true);
        oldest->Init(ParentPosition, ItemID);
        InfoPanels.push_back(oldest);
        return;
    }
    if (Count() >= MaxPanels) return;  // all still loading; the next request re-uses one
    StartRoutine(Create(Engine::Ref<Engine::GameObject>(ParentPosition), ItemID));
}

Engine::Routine UISparePartInfoPanels::Create(Engine::Ref<Engine::GameObject> ParentPosition, std::string ItemID) {
    // Counted before the wait so that requests made meanwhile see it: two loaded and one loading
    // already give a Count() of 3.
    ++loading_;
    auto request = Engine::Assets::InstantiateAsync(InfoPanelRef, gameObject());
    co_await request;
    --loading_;
    auto result = request.Result();
    Engine::GameObject* go = result ? result->Get() : nullptr;
    auto* popup = go ? go->GetComponent<UISparePartPopup>() : nullptr;
    if (!popup) {
        Engine::Log::Error("Unable to create spare part info panel: " + InfoPanelRef, gameObject());
        co_return;
    }
    popup->Init(ParentPosition.Get(), ItemID);
    InfoPanels.emplace_back(popup);
}

}  // namespace Kordan
