// UILootboxesFullPanel: the offer after a combat that pays a box — open it now for a rewarded
// video ("combat_lootbox"), or, with every slot full, lose it. A watched video opens the box at
// once (its items go to the inventory, the reward panel shows them) and clears the combat's
// reward so OK grants nothing more; the callback hears whether the box was taken by video.
// The negative button appears NegativeButtonShowDealySec after the panel.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Item.h"
#include "engine/EngineFwd.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "ui/PopupPanel.h"

namespace Kordan {

class UILootboxesFullPanel : public Plumora::PopupPanel {
public:
    static constexpr const char* AdPlacement = "combat_lootbox";

    Engine::Ref<Engine::GameObject> FullSlotsBGTitle;
    Engine::Ref<Engine::GameObject> DefaultBGTitle;
    Engine::Ref<Engine::GameObject> FullSlotsLabel;
    Engine::Ref<Engine::GameObject> FullSlotsCancelButton;
    Engine::Ref<Engine::GameObject> DefaultCancelButton;
    Engine::Ref<Engine::Image> LBImage;
    Engine::Ref<Engine::Button> AdButton;
    std::shared_ptr<Engine::Template> RewardPanelRef;
    float NegativeButtonShowDealySec = 2;
    std::string Box;
    std::function<void(bool)> OnClosedPanel;

    void ShowPanel(std::shared_ptr<Engine::Sprite> LBSprite, bool bHasSlotsAvailable, const std::string& BoxUID,
                   std::function<void(bool)> OnClosedPanelAction);
    void OnLoseItClick();
    void OnAdClick();

    void Awake() override;
    void OnDisable() override;

private:
    void Ads_OnFinished(bool bSuccess);
    void Ads_OnDismissed();
    void RemoveAdListeners();
    void OnBoxOpened(const ItemList& Reward);
    int adTicket_ = 0;
    bool bDecided_ = false;
};

}  // namespace Kordan
