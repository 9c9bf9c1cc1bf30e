/*
 * Cycles through offer, video and reward: NewOffer rolls a part, OnAdClick requests the video, and
 * a successful finish stores the part and rolls the next. A non-zero adTicket_ marks a pending
 * video; it blocks further clicks and lets OnDisable detach the callbacks, which hold a pointer to
 * this object.
 */
#include "lootbox/UIGetPartForAd.h"

#include "profile/User.h"
#include "services/AdsManager.h"

namespace Kordan {

void UIGetPartForAd::Start() {
    MyGacha.Init(GachaConfig);
    NewOffer();
    if (auto* b = AdButtton.Get()) b->onClick.Add(this, &UIGetPartForAd::OnAdClick);
}

void UIGetPartForAd::NewOffer() {
    auto rolled = MyGacha.OpenBox(GachaBoxUID, 1);
    MyItem = rolled && !rolled->empty() ? rolled->front() : nullptr;
    if (!MyItem) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* view = ItemView.Get()) view->BeginPlay(MyItem);
    gameObject()->SetActive(true);
}

void UIGetPartForAd::OnAdClick() {
    if (adTicket_ != 0 || !MyItem) return;
    if (auto* b = AdButtton.Get()) b->interactable = false;
    adTicket_ = AdsManager::Get()->ShowRewardedVideo(
        AdPlacement, [this](bool bSuccess) { Ads_OnFinished(bSuccess); }, [this] { Ads_OnDismissed(); });
    // Ticket 0 means no video is pending, so the player is told and the button is released again.
    if (adTicket_ == 0) {
        if (ShowInfoPanel) ShowInfoPanel(InfoPanelType::NO_ADS, 0, "");
        if (auto* b = AdButtton.Get()) b->interactable = true;
    }
}

void UIGetPartForAd::Ads_OnFinished(bool bSuccess) {
    if (bSuccess && MyItem) {
        if (auto* user = Player.Get()) {
            user->Data.Inv.Add(MyItem, true);
            user->SaveData();
            if (auto* panel = RewardPanel.Get()) panel->Show({MyItem});
        }
        // Comes after storing and showing the part, because it replaces MyItem.
        NewOffer();
    }
    // A failed video ends here too, with the same part still on offer.
    Ads_OnDismissed();
}

void UIGetPartForAd::Ads_OnDismissed() {
    if (adTicket_ != 0) AdsManager::Get()->RemoveListeners(adTicket_);
    adTicket_ = 0;
    if (auto* b = AdButtton.Get()) b->interactable = true;
}

void UIGetPartForAd::OnDisable() {
    if (adTicket_ != 0) AdsManager::Get()->RemoveListeners(adTicket_);
    adTicket_ = 0;
}

}  // namespace Kordan
