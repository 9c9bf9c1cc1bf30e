#include "ui/UISparePartInfoPanels.h"

#include "core/Locale.h"

namespace Plumora {

void UISparePartPopup::Init(Engine::GameObject* ParentPosition, const std::string& ItemId) {
    StopRoutine(hide_);
    itemId_ = ItemId;
    // Placed over the entry but kept in its own holder: an entry sits in a clipped list.
    if (ParentPosition) gameObject()->SetPosition(ParentPosition->Position());
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    if (InfoText) InfoText->text = Locale::GetText("SID_SP_DESC_" + ItemId);
    if (SHE) SHE->Show(true);
    Engine::Ref<UISparePartPopup> self(this);
    hide_ = StartRoutine([](Engine::Ref<UISparePartPopup> me) -> Engine::Routine {
        co_await Engine::WaitRealtime(ShowSeconds);
        if (me) me->Hide();
    }(self));
}

void UISparePartPopup::Hide() {
    if (SHE)
        SHE->Hide(false);
    else
        gameObject()->SetActive(false);
}

void UISparePartInfoPanels::ShowInfoPanel(Engine::GameObject* ParentPosition, const std::string& ItemID) {
    std::erase_if(InfoPanels, [](const Engine::Ref<UISparePartPopup>& p) { return !p; });
    if (InfoPanels.size() + pending_ >= MaxPanels && !InfoPanels.empty()) {
        auto oldest = InfoPanels.front();
        InfoPanels.pop_front();
        oldest->Init(ParentPosition, ItemID);
        InfoPanels.push_back(oldest);
        return;
    }
    if (InfoPanelRef.empty()) return;
    ++pending_;
    Engine::Ref<Engine::GameObject> parent(ParentPosition);
    StartRoutine([](UISparePartInfoPanels* self, Engine::Ref<Engine::GameObject> at, std::string id,
                    Engine::AssetRequest<Engine::InstanceResult> r) -> Engine::Routine {
        co_await r;
        --self->pending_;
        Engine::GameObject* go = r.Succeeded() ? r.Result()->Get() : nullptr;
        auto* popup = go ? go->GetComponent<UISparePartPopup>() : nullptr;
        if (!popup) co_return;
        popup->Init(at.Get(), id);
        self->InfoPanels.emplace_back(popup);
    }(this, parent, ItemID, Engine::Assets::InstantiateAsync(InfoPanelRef, gameObject())));
}

}  // namespace Plumora
