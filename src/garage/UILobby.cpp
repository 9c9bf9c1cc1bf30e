/*
 * Switches the lobby screen between its two looks, passes clicks on, and brings up pop-ups from
 * asset references. Spawn instantiates asynchronously and hands the panel, or null on failure, to
 * a callback. ShowInfoPanel therefore tracks its pop-ups in two places: pendingInfo_ counts
 * requests still on their way, and InfoPanels holds the finished ones, least recently used first.
 */
#include "garage/UILobby.h"

#include "garage/UIConstructor.h"
#include "ui/Panel.h"
#include "ui/UIProgressSlider.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

void UILobby::BeginPlay() {
    ToggleConstructorMode(false);
    if (ProgressSlider && LobbyProgress) ProgressSlider->Set(LobbyProgress(), ProgressAnimTime);
}

void UILobby::ToggleConstructorMode(bool bOn) {
    for (auto* e : {UILootB.Get(), PlayButton.Get(), SettingsButton.Get(), PartForAD.Get()}) {
        if (!e) continue;
        if (bOn)
            e->Hide(false);
        else
            e->Show(false);
    }
    if (UIConstr) UIConstr->Toggle(bOn);
}

void UILobby::OnSettingsClick() { EventOnSettingsClick.Invoke(); }

void UILobby::OnPartForAdClick() {
    if (auto* offer = FreePart.Get(); offer && offer->gameObject()->ActiveInHierarchy())
        offer->OnAdClick();
    else
        ShowInfoPanel(InfoPanelType::NO_ADS, 2, "");
}

void UILobby::ShowInfoPanel(InfoPanelType Type, int Seconds, const std::string& LocaledText) {
    // Dead references go first, so they neither fill the limit nor get dereferenced through
    // front().
    std::erase_if(InfoPanels, [](const Engine::Ref<UIInfoPopUp>& p) { return !p; });
    // With 2 finished and 1 pending the sum is 3, so the front pop-up is re-initialised and moves
    // to the back. The empty check guards front() while all requests are still pending.
    if (InfoPanels.size() + pendingInfo_ >= MaxInfoPanels && !InfoPanels.empty()) {
        auto oldest = InfoPanels.front();
        InfoPanels.pop_front();
        oldest->Init(Type, Seconds, LocaledText);
        oldest->gameObject()->SetAsLastSibling();
        InfoPanels.push_back(oldest);
        return;
    }
    // Must precede Spawn: an empty reference runs the callback at once, and that callback takes
    // the count down again.
    ++pendingInfo_;
    Engine::Ref<UILobby> self(this);
    Spawn(InfoPanelRef, [self, Type, Seconds, LocaledText](Plumora::Panel* panel) {
        if (!self) return;
        --self->pendingInfo_;
        auto* popup = dynamic_cast<UIInfoPopUp*>(panel);
        if (!popup) return;
        popup->Init(Type, Seconds, LocaledText);
        self->InfoPanels.emplace_back(popup);
    });
}

void UILobby::Spawn(const std::string& Ref, std::function<void(Plumora::Panel*)> Callback) {
    if (Ref.empty()) {
        if (Callback) Callback(nullptr);
        return;
    }
    // The callback and the request are parameters, not captures: a coroutine keeps its parameters
    // in its frame, while captures would die with this temporary lambda at the first suspension.
    StartRoutine([](std::function<void(Plumora::Panel*)> done,
                    Engine::AssetRequest<Engine::InstanceResult> r) -> Engine::Routine {
        co_await r;
        Engine::GameObject* go = r.Succeeded() ? r.Result()->Get() : nullptr;
        auto* panel = go ? go->GetComponent<Plumora::Panel>() : nullptr;
        if (done) done(panel);
    }(std::move(Callback), Engine::Assets::InstantiateAsync(Ref, gameObject())));
}

void UILobby::ShowSureClearPanel() {
    Spawn(SureClearPanelRef, [](Plumora::Panel* panel) {
        if (panel) panel->Show();
    });
}

}  // namespace Kordan
