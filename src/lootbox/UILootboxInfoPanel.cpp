/*
 * Runs the pop-up for one box: Show stores the box and its slot index, picks the fitting button,
 * starts the picture load and launches a countdown routine that rewrites the time each second. The
 * start button asks the controller to begin opening; the speed-up button requests a rewarded
 * video, whose answer comes back through the Ads_ methods. MyBox is shared by all these paths, and
 * adTicket_ marks a video under way, with 0 meaning none. Show must set the box before the texts
 * and the routine, which both read it.
 */
#include "lootbox/UILootboxInfoPanel.h"

#include "car/KordanStatics.h"
#include "core/Locale.h"
#include "core/TimerFormat.h"
#include "engine/render/Sprite.h"
#include "lootbox/UILootbox.h"
#include "services/AdsManager.h"

namespace Kordan {
using State = FLootBox::EState;

namespace {
// Compares the UID with the name of each rarity from 0 up to LEGENDARY, so the enum values must
// have no gaps and LEGENDARY must stay the last. A UID that matches none gives no value, and the
// title keeps the colour it had.
std::optional<FSparePart::ERarity> RarityNamed(const std::string& UID) {
    for (int r = 0; r <= static_cast<int>(FSparePart::ERarity::LEGENDARY); ++r)
        if (UID == ToString(static_cast<FSparePart::ERarity>(r))) return static_cast<FSparePart::ERarity>(r);
    return std::nullopt;
}
}  // namespace

void UILootboxInfoPanel::Start() {
    // The scene sets the buttons after the component woke.
    if (auto* b = StartOpenButton.Get()) b->onClick.Add(this, &UILootboxInfoPanel::OnStartOpenClick);
    if (auto* b = SpeedupButton.Get()) b->onClick.Add(this, &UILootboxInfoPanel::OnSpeedupClick);
}

void UILootboxInfoPanel::Show(const std::shared_ptr<FLootBox>& Box, int Index) {
    MyBox = Box;
    MyBoxIndex = Index;
    if (Box) {
        boxImageLoad_.Release();
        boxImageLoad_ = Engine::Assets::LoadAsync<Engine::Sprite>(UILootbox::BoxPicturePrefix + Box->UID + ".png");
    }
    // NEW and IDLE both count as waiting. A ready box, or no box at all, gets neither button.
    const bool bWaiting = Box && (Box->State == State::NEW || Box->State == State::IDLE);
    if (auto* b = StartOpenButton.Get()) b->gameObject()->SetActive(bWaiting);
    if (auto* b = SpeedupButton.Get()) b->gameObject()->SetActive(Box && Box->State == State::OPENING);
    if (Box)
        if (auto r = RarityNamed(Box->UID))
            if (auto* t = TitleText.Get()) t->color = KordanStatics::GetRarityColor(*r);
    Relabel();
    if (!bLocaleSubscribed_)
        if (auto* loc = Plumora::Locale::Get()) {
            loc->OnLanguageChangedEvent.Add(this, &UILootboxInfoPanel::Relabel);
            bLocaleSubscribed_ = true;
        }
    PopupPanel::Show();
    // Started after the panel is shown, because the routine's loop ends as soon as the object is
    // inactive. One already running is kept: it reads MyBox anew on each pass and so follows a
    // change of box.
    if (!countdown_.Running()) countdown_ = StartRoutine(CountdownRoutine());
}

void UILootboxInfoPanel::Relabel() {
    if (auto* t = TitleText.Get()) t->text = MyBox ? Plumora::Locale::GetText("SID_LB_" + MyBox->UID) : std::string();
    if (auto* t = TimerText.Get(); t && MyBox && MyBox->OpenConditions) {
        // Can fall below zero when the timer has run past its end: 600 less 610 is -10, which is
        // shown as 0. A box without a timer leaves the text as it was.
        const int s = MyBox->OpenConditions->MaxAmount - MyBox->OpenConditions->Amount;
        t->text = Plumora::Locale::GetText("SID_OPENS_IN") + Plumora::TimerFormat::ShortTime_ZeroesFree(std::max(0, s));
    }
}

Engine::Routine UILootboxInfoPanel::CountdownRoutine() {
    const std::string opensIn = Plumora::Locale::GetText("SID_OPENS_IN");
    while (gameObject()->ActiveInHierarchy() && MyBox) {
        // Taken afresh on each pass and not used after the wait, since MyBox may point to another
        // box by then.
        const auto& t = MyBox->OpenConditions;
        const int s = t ? t->MaxAmount - t->Amount : 0;
        // Exactly 0 is still shown; the panel closes only on a later pass that finds the time
        // exceeded, for example 61 of 60 seconds. A box without a timer counts as 0 and does not
        // close the panel.
        if (s < 0) {
            Close();
            co_return;
        }
        // Re-read after a change of language; the routine's own copy is its first text.
        const std::string prefix = Plumora::Locale::Get() ? Plumora::Locale::GetText("SID_OPENS_IN") : opensIn;
        if (auto* label = TimerText.Get()) label->text = prefix + Plumora::TimerFormat::ShortTime_ZeroesFree(s);
        co_await Engine::WaitSeconds(1.0);
    }
}

void UILootboxInfoPanel::OnStartOpenClick() {
    auto* c = LBController.Get();
    if (!c || !MyBox || MyBox->State == State::OPENING) return;
    // The outcome is read from MyBox->State afterwards, which works because the controller changes
    // the very box this panel holds.
    c->StartOpen(MyBoxIndex);  // refused (and logged) while the opening limit is reached
    // A started box is off on its own; the panel has said what it had to.
    if (MyBox->State == State::OPENING) {
        Close();
        return;
    }
    // Refused: the player is told why, not only the log.
    if (c->OpeningLimitReached() && ShowInfoPanel) ShowInfoPanel(InfoPanelType::ERROR, -1, "SID_OPENING_LIMIT");
}

void UILootboxInfoPanel::OnSpeedupClick() {
    // A ticket other than 0 means a video is already requested, so a second tap does nothing.
    if (!LBController || !MyBox || MyBox->State != State::OPENING || adTicket_ != 0) return;
    if (auto* b = SpeedupButton.Get()) b->interactable = false;
    adTicket_ = AdsManager::Get()->ShowRewardedVideo(
        AdPlacement, [this](bool bSuccess) { Ads_OnFinished(bSuccess); }, [this] { Ads_OnDismissed(); });
    // Ticket 0 means no video was started. No callback will then turn the button back on, so it is
    // done here.
    if (adTicket_ == 0) {
        if (ShowInfoPanel) ShowInfoPanel(InfoPanelType::NO_ADS, 0, "");
        if (auto* b = SpeedupButton.Get()) b->interactable = true;
    }
}

void UILootboxInfoPanel::Ads_OnFinished(bool bSuccess) {
    if (bSuccess) {
        if (auto* c = LBController.Get()) c->OpenSlot(MyBoxIndex);  // at once, whatever time was left
        Close();
    }
    // Success and failure share this clean-up. After a failed video the box is untouched and the
    // player can try again.
    Ads_OnDismissed();
}

void UILootboxInfoPanel::Ads_OnDismissed() {
    // OnDisable clears the same ticket. Whichever runs first sets it to 0, and the other then
    // skips the removal.
    if (adTicket_ != 0) AdsManager::Get()->RemoveListeners(adTicket_);
    adTicket_ = 0;
    if (auto* b = SpeedupButton.Get()) b->interactable = true;
}

void UILootboxInfoPanel::Update() {
    if (!boxImageLoad_.IsValid() || !boxImageLoad_.IsDone()) return;
    if (auto sprite = boxImageLoad_.Result())
        if (auto* img = BoxImage.Get()) img->sprite = sprite;
    boxImageLoad_ = {};
}

void UILootboxInfoPanel::OnDisable() {
    // A late answer of the video must not reach a panel that is gone.
    if (adTicket_ != 0) AdsManager::Get()->RemoveListeners(adTicket_);
    adTicket_ = 0;
    // Show does not touch interactable, so a panel closed during a video would otherwise come back
    // with a dead button.
    if (auto* b = SpeedupButton.Get()) b->interactable = true;
}

void UILootboxInfoPanel::OnDestroy() {
    PopupPanel::OnDestroy();
    boxImageLoad_.Release();
    if (bLocaleSubscribed_)
        if (auto* loc = Plumora::Locale::Get()) loc->OnLanguageChangedEvent.Remove(this, &UILootboxInfoPanel::Relabel);
}

}  // namespace Kordan
