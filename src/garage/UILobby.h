// UILobby: the lobby's screen root. It switches between the lobby look (the car display, the
// loot box row, the progress bar, the play and settings buttons, the free-part offer) and
// the constructor look, shows the information pop-ups (at most three; a fourth re-uses the
// oldest) and spawns the clear-confirmation panel on demand.
#pragma once
#include <deque>
#include <functional>
#include <string>

#include "core/Item.h"
#include "engine/Engine.h"
#include "lootbox/UIGetPartForAd.h"
#include "ui/UIInfoPopUp.h"

namespace Plumora {
class Panel;
class UIShowHideElement;
class UIProgressSlider;
}  // namespace Plumora

namespace Kordan {

class UIConstructor;

class UILobby : public Engine::Component {
public:
    static constexpr std::size_t MaxInfoPanels = 3;
    static constexpr float ProgressAnimTime = 1.0f;

    Engine::Ref<UIConstructor> UIConstr;
    Engine::Ref<Plumora::UIShowHideElement> PlayButton;
    Engine::Ref<Plumora::UIShowHideElement> SettingsButton;
    Engine::Ref<Plumora::UIShowHideElement> PartForAD;
    // The free part offer behind PartForAD.
    Engine::Ref<UIGetPartForAd> FreePart;
    // Where the loot box row sits; hidden with the other lobby elements.
    Engine::Ref<Plumora::UIShowHideElement> UILootB;
    std::string SureClearPanelRef;
    std::string InfoPanelRef;
    Engine::Ref<Plumora::UIProgressSlider> ProgressSlider;
    // The reward cycle's progress (the reward rule lives with the combat; the scene hands it in).
    std::function<ItemPtr()> LobbyProgress;
    // Raised by the settings button; the settings panel listens.
    Engine::Event<> EventOnSettingsClick;
    std::deque<Engine::Ref<UIInfoPopUp>> InfoPanels;

    void BeginPlay();
    void ToggleConstructorMode(bool bOn);
    void OnSettingsClick();
    // The free part offer asks for a video; without an offer no video can be shown.
    void OnPartForAdClick();
    void ShowInfoPanel(InfoPanelType Type, int Seconds, const std::string& LocaledText);
    void Spawn(const std::string& Ref, std::function<void(Plumora::Panel*)> Callback);
    void ShowSureClearPanel();

private:
    std::size_t pendingInfo_ = 0;
};

}  // namespace Kordan
