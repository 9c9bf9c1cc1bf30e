/*
 * Offers a choice about one box and lets it be made once. A refusal reports false and closes,
 * while a video is followed through adTicket_ until it finishes or is dismissed, and only a
 * successful one opens the box and reports true. Both buttons are ignored while a ticket is open
 * or once a decision is made. ShowPanel must come first, as it sets the box and the callback that
 * the later steps use.
 */
#include "combat/UILootboxesFullPanel.h"

#include "combat/CombatGameMode.h"
#include "combat/ICombatHost.h"
#include "combat/UICombat.h"
#include "engine/core/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "services/AdsManager.h"

namespace Kordan {
using Engine::Tween;

void UILootboxesFullPanel::Awake() {
    PopupPanel::Awake();
    if (auto* b = AdButton.Get()) b->onClick.Add(this, &UILootboxesFullPanel::OnAdClick);
    for (auto* g : {FullSlotsCancelButton.Get(), DefaultCancelButton.Get()})
        if (auto* b = g ? g->GetComponent<Engine::Button>() : nullptr)
            b->onClick.Add(this, &UILootboxesFullPanel::OnLoseItClick);
}

void UILootboxesFullPanel::ShowPanel(std::shared_ptr<Engine::Sprite> LBSprite, bool bHasSlotsAvailable,
                                     const std::string& BoxUID, std::function<void(bool)> OnClosedPanelAction) {
    const bool bFull = !bHasSlotsAvailable;
    if (auto* g = FullSlotsBGTitle.Get()) g->SetActive(bFull);
    if (auto* g = FullSlotsLabel.Get()) g->SetActive(bFull);
    if (auto* g = DefaultBGTitle.Get()) g->SetActive(!bFull);
    // Both negative buttons start at zero size, but only the one that fits the case is active and
    // grows. At the default delay of 2 s it is full size after 2.25 s.
    for (auto* g : {FullSlotsCancelButton.Get(), DefaultCancelButton.Get()})
        if (g) g->SetLocalScale({0, 0});
    if (auto* g = FullSlotsCancelButton.Get()) g->SetActive(bFull);
    if (auto* g = DefaultCancelButton.Get()) g->SetActive(!bFull);
    if (auto* g = bFull ? FullSlotsCancelButton.Get() : DefaultCancelButton.Get())
        Tween::Scale(g, 1.f, 0.25f).SetDelay(NegativeButtonShowDealySec);
    gameObject()->SetActive(true);
    Show();
    if (auto* img = LBImage.Get(); img && LBSprite) img->sprite = LBSprite;
    Box = BoxUID;
    OnClosedPanel = std::move(OnClosedPanelAction);
}

void UILootboxesFullPanel::OnLoseItClick() {
    if (bDecided_ || adTicket_ != 0) return;
    bDecided_ = true;
    // Called through a copy, which stays valid even if OnClosedPanel is replaced while it runs.
    if (auto cb = OnClosedPanel) cb(false);
    Close();
}

void UILootboxesFullPanel::OnAdClick() {
    if (bDecided_ || adTicket_ != 0) return;
    if (auto* b = AdButton.Get()) b->interactable = false;
    Engine::Ref<UILootboxesFullPanel> self(this);
    adTicket_ = AdsManager::Get()->ShowRewardedVideo(
        AdPlacement,
        [self](bool bSuccess) {
            if (self) self->Ads_OnFinished(bSuccess);
        },
        [self] {
            if (self) self->Ads_OnDismissed();
        });
    // Zero means that no video started: the button works again, a notice appears and the panel
    // stays open for another try or a refusal.
    if (adTicket_ != 0) return;
    if (auto* b = AdButton.Get()) b->interactable = true;
    if (CombatGameMode::Exist())
        if (auto* ui = CombatGameMode::I()->UI.Get()) ui->ShowInfoPanel(InfoPanelType::NO_ADS, -1, "");
}

void UILootboxesFullPanel::RemoveAdListeners() {
    if (adTicket_ != 0) AdsManager::Get()->RemoveListeners(adTicket_);
    // Zeroing the ticket leaves a repeated call, such as the one from OnDisable, nothing to
    // remove.
    adTicket_ = 0;
}

void UILootboxesFullPanel::Ads_OnFinished(bool bSuccess) {
    RemoveAdListeners();
    bDecided_ = true;
    if (bSuccess) {
        // The box opens once: the combat's reward is cleared before anything else can claim it.
        if (CombatGameMode::Exist()) CombatGameMode::I()->CED.RewardItem = nullptr;
        if (auto* host = ICombatHost::Get()) {
            Engine::Ref<UILootboxesFullPanel> self(this);
            // The callback holds the parent and the template instead of this panel, which closes
            // right after the request. The reward panel becomes its sibling and so does not go
            // away with it.
            Engine::Ref<Engine::GameObject> parent(gameObject()->Parent());
            auto tpl = RewardPanelRef;
            host->OpenLootBoxNow(Box, [parent, tpl](const ItemList& Reward) {
                if (!parent || !tpl) return;
                auto* go = tpl->Instantiate(parent.Get());
                if (auto* panel = go ? go->GetComponentInChildren<UILootboxRewardPanel>(true) : nullptr)
                    panel->Show(Reward);
            });
        }
        // Only success is reported. A failed video closes without a word, and UICombatEnd notices
        // the unclaimed box in its Update.
        if (auto cb = OnClosedPanel) cb(true);
    }
    Close();
}

void UILootboxesFullPanel::Ads_OnDismissed() {
    RemoveAdListeners();
    if (auto* b = AdButton.Get()) b->interactable = true;
    Close();
}

void UILootboxesFullPanel::OnDisable() { RemoveAdListeners(); }

}  // namespace Kordan
