// UILootboxInfoPanel: the pop-up of a loot box that is not ready: its picture and name
// (coloured by rarity when the box is named after one), the time left, and either the start
// button (a waiting box) or the open-now button for a rewarded video (an opening box). It is
// made for each tap and removed when closed; it closes itself once its box's time is past.
//
// The video's answer arrives on a later frame; only success opens the box. When the panel
// goes away first, its listeners go with it and a late answer reaches nobody.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "lootbox/LootBoxController.h"
#include "ui/PopupPanel.h"
#include "ui/UIInfoPopUp.h"

namespace Kordan {

class UILootboxInfoPanel : public Plumora::PopupPanel {
public:
    static constexpr const char* AdPlacement = "speed_up";

    Engine::Ref<Engine::Button> StartOpenButton;
    Engine::Ref<Engine::Button> SpeedupButton;
    Engine::Ref<Engine::Text> TimerText;
    Engine::Ref<Engine::Text> TitleText;
    Engine::Ref<Engine::Image> BoxImage;
    std::shared_ptr<FLootBox> MyBox;
    int MyBoxIndex = -1;
    Engine::Ref<LootBoxController> LBController;
    // The lobby's information pop-up (NO_ADS when no video can be shown).
    std::function<void(InfoPanelType Type, int Seconds, const std::string& LocaledText)> ShowInfoPanel;

    // Shows the panel for one box; the panel's plain Show stays callable.
    using Plumora::PopupPanel::Show;
    void Show(const std::shared_ptr<FLootBox>& Box, int Index);
    void OnStartOpenClick();
    void OnSpeedupClick();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine CountdownRoutine();
    void Relabel();
    void Ads_OnFinished(bool bSuccess);
    void Ads_OnDismissed();
    Engine::RoutineHandle countdown_;
    Engine::AssetRequest<Engine::Sprite> boxImageLoad_;
    int adTicket_ = 0;
    bool bLocaleSubscribed_ = false;
};

}  // namespace Kordan
