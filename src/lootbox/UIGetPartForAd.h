// UIGetPartForAd: the lobby's offer of a free spare part for a rewarded video. It rolls one
// part from its own gacha box "ADS" when it starts and shows it on its card; after a video
// watched to the end the part goes into the player's inventory, the profile is saved, the
// reward panel shows it and a new part is rolled. Nothing is given for a failed or
// dismissed video. Without an "ADS" box, or when it rolls nothing, the offer hides itself.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Item.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "lootbox/Gacha.h"
#include "lootbox/GachaConfigSO.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "ui/UIInfoPopUp.h"
#include "ui/UIItemView.h"

namespace Kordan {

class User;

class UIGetPartForAd : public Engine::Component {
public:
    static constexpr const char* GachaBoxUID = "ADS";
    static constexpr const char* AdPlacement = "speed_up";

    Gacha MyGacha;
    GachaConfigPtr GachaConfig;  // the offer's tables (Configs.PartsForAdConfig)
    Engine::Ref<UIItemView> ItemView;
    Engine::Ref<Engine::Button> AdButtton;
    std::shared_ptr<Plumora::Item> MyItem;
    // Where the part goes, and the lobby's screens that tell about it.
    Engine::Ref<User> Player;
    Engine::Ref<UILootboxRewardPanel> RewardPanel;
    std::function<void(InfoPanelType Type, int Seconds, const std::string& LocaledText)> ShowInfoPanel;

    void Start() override;
    void OnDisable() override;
    void OnAdClick();

private:
    void NewOffer();
    void Ads_OnFinished(bool bSuccess);
    void Ads_OnDismissed();
    int adTicket_ = 0;
};

}  // namespace Kordan
