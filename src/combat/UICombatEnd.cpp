/*
 * Runs the end of a combat as a chain of callbacks: the progress bar's end punches the box, and
 * AfterPunch leads to the roulette or to the button stage. With no progress to animate the chain
 * starts at AfterPunch. The reward lives in the mode's CED, and the roulette's answer must be
 * written there before the button stage, which reads it to decide on an offer. One-way flags keep
 * the button stage, the offer and the wasted caption from happening twice, so one screen plays the
 * sequence once.
 */
#include "combat/UICombatEnd.h"

#include "combat/CombatGameMode.h"
#include "combat/CombatRouletteCTR.h"
#include "combat/ICombatHost.h"
#include "combat/UICombat.h"
#include "combat/UILootboxesFullPanel.h"
#include "core/Locale.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "services/Audio.h"

namespace Kordan {
using Engine::Tween;

namespace {
CombatGameMode* Mode() { return CombatGameMode::Exist() ? CombatGameMode::I() : nullptr; }
// One translucent colour laid over another, as one colour that darkens alike.
Engine::Color Over(Engine::Color top, Engine::Color under) {
    // What passes through both layers is the product of what each lets through: alphas 0.5 and 0.5
    // leave 0.25, so the merged alpha is 0.75. The colours are weighted by what each adds to it,
    // here 0.5 for the top and 0.25 for the lower one.
    const float a = 1 - (1 - top.a) * (1 - under.a);
    // Two fully clear layers would make mix divide by zero.
    if (a <= 0) return top;
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

CombatRouletteCTR* Roulette() {
    auto* mode = Mode();
    return mode ? mode->RouletteCTR.Get() : nullptr;
}
}  // namespace

void UICombatEnd::Show(const CombatEndData& CED) {
    auto* host = ICombatHost::Get();
    // Without a host a random draw decides, so a test scene can show either form of the offer. The
    // answer is kept for the whole sequence and not asked for again.
    bHasSlotsAvailable = host ? host->FreeSlotIndex() >= 0 : Engine::Random::Range(0, 2) == 0;
    gameObject()->SetActive(true);
    if (auto* label = ResultLabel.Get()) {
        label->gameObject()->SetActive(true);
        label->color = CED.bWin ? WinTitleColor : LoseTitleColor;
        label->text = Plumora::Locale::GetText(CED.bWin ? "SID_YOU_WIN" : "SID_YOU_LOSE");
    }
    for (auto* label : {WastedLabel.Get(), NoFreeSlotLabel.Get()})
        if (label) label->gameObject()->SetActive(false);
    if (auto* fill = LootBoxFillImage.Get()) fill->SetFillAmount(0);
    if (CED.RewardItem) LoadBoxPicture(CED.RewardItem->UID, true);
    // Equal amounts mark the end of a cycle: 5 of 5 brings the roulette, 4 of 5 goes straight to
    // the button. Without progress the flag is false.
    bShowRoulette = CED.Progress && CED.Progress->Amount == CED.Progress->MaxAmount;
    if (auto* slider = PSlider.Get(); slider && CED.Progress) {
        slider->gameObject()->SetActive(true);
        // Subscribed before Set, so that a completion raised as early as inside Set would still be
        // heard.
        slider->EventOnProgressAnimComplete.Add(this, &UICombatEnd::PSlider_EventOnProgressAnimComplete);
        slider->Set(CED.Progress, 1);
        if (auto* fill = LootBoxFillImage.Get()) Tween::FillAmount(fill, 1, 1);
    } else {
        // Nothing to animate: the box is simply there.
        if (auto* fill = LootBoxFillImage.Get()) fill->SetFillAmount(1);
        AfterPunch();
    }
    for (auto& el : ShowHideEl)
        if (auto* e = el.Get()) e->Show(false);
    if (auto* ok = OKButton.Get()) ok->gameObject()->SetLocalScale({0, 0});
    if (auto* audio = Plumora::Audio::Get()) audio->PlaySound(CED.bWin ? "Victory" : "Defeat", -1);
}

void UICombatEnd::LoadBoxPicture(const std::string& UID, bool bPunch) {
    if (UID.empty()) return;
    StartRoutine(LoadBoxRoutine(BoxPicturePrefix + UID + ".png", bPunch));
}

// Address is taken by value: the routine goes on after the caller's temporary string is gone.
Engine::Routine UICombatEnd::LoadBoxRoutine(std::string Address, bool bPunch) {
    auto request = Engine::Assets::LoadAsync<Engine::Sprite>(Address);
    co_await request;
    if (!request.Succeeded()) co_return;  // the previous picture stays
    for (auto* img : {LootBoxShadowImage.Get(), LootBoxFillImage.Get()})
        if (img) img->sprite = request.Result();
    // The punch waits for the load, so it plays on the new picture and not on the previous one.
    if (bPunch)
        if (auto* fill = LootBoxFillImage.Get()) Tween::PunchScale(fill->gameObject(), {0.25f, 0.25f}, 0.5f, 1, 1);
}

void UICombatEnd::UpdateCombatReward(const ItemPtr& RewardItem) {
    if (RewardItem) LoadBoxPicture(RewardItem->UID, false);
}

void UICombatEnd::PSlider_EventOnProgressAnimComplete() {
    if (auto* slider = PSlider.Get())
        slider->EventOnProgressAnimComplete.Remove(this, &UICombatEnd::PSlider_EventOnProgressAnimComplete);
    auto* fill = LootBoxFillImage.Get();
    // Without an image there is no punch whose end could continue the chain, so the next step is
    // called directly.
    if (!fill) {
        AfterPunch();
        return;
    }
    Engine::Ref<UICombatEnd> self(this);
    Tween::PunchScale(fill->gameObject(), {0.25f, 0.25f}, 0.5f, 1, 1).OnComplete([self] {
        if (self) self->AfterPunch();
    });
}

void UICombatEnd::AfterPunch() {
    auto* roulette = Roulette();
    if (!bShowRoulette || !roulette) {
        ShowButton();
        return;
    }
    roulette->EventOnRouletteStop.Add(this, &UICombatEnd::OnRouletteStop);
    roulette->Show();
}

void UICombatEnd::OnRouletteStop(const ItemPtr& NewRewardItem) {
    auto* roulette = Roulette();
    if (roulette) roulette->EventOnRouletteStop.Remove(this, &UICombatEnd::OnRouletteStop);
    if (NewRewardItem)
        UpdateCombatReward(NewRewardItem);
    else
        Wasted(false);
    // Null is written too: a declined roulette must clear the box the combat would have paid, or
    // the offer would still appear and OK would still find a reward. This has to come before
    // ShowButton, which reads the field.
    if (auto* mode = Mode()) mode->CED.RewardItem = NewRewardItem;
    if (auto* slider = PSlider.Get()) slider->gameObject()->SetActive(false);
    if (auto* label = ResultLabel.Get()) label->gameObject()->SetActive(false);
    if (roulette) roulette->Hide();
    ShowButton();
}

void UICombatEnd::ShowButton() {
    // A second call would start a second offer routine, so only the first one counts.
    if (bButtonStage_) return;
    bButtonStage_ = true;
    auto* mode = Mode();
    if (mode && mode->CED.RewardItem) StartRoutine(OfferRoutine());
    if (auto* ok = OKButton.Get()) {
        ok->Show(false);
        if (auto* b = ok->gameObject()->GetComponent<Engine::Button>(); b && !bOKListening_) {
            bOKListening_ = true;
            b->onClick.Add(this, &UICombatEnd::OnOKClick);
        }
    }
}

Engine::Routine UICombatEnd::OfferRoutine() {
    co_await Engine::WaitSeconds(0.5f);
    auto* mode = Mode();
    // Read again after the wait, because the reward may have been cleared during that half second.
    if (!mode || !mode->CED.RewardItem) co_return;
    // Does nothing when the panel was built ahead; otherwise it is built now.
    PrepareOffer();
    auto* panel = preparedOffer_.Get();
    if (!panel) co_return;
    // The panel passes from the prepared slot to offer_, and bOfferShown_ stops PrepareOffer from
    // building another. Update relies on the pair: the flag set with an empty offer_ means that
    // the offer was shown and has closed.
    preparedOffer_ = nullptr;
    offer_ = panel;
    bOfferShown_ = true;
    auto* fill = LootBoxFillImage.Get();
    Engine::Ref<UICombatEnd> self(this);
    panel->ShowPanel(fill ? fill->sprite : nullptr, bHasSlotsAvailable, mode->CED.RewardItem->UID,
                     [self](bool bSuccess) {
                         if (self) self->OnClosedPanel(bSuccess);
                     });
}

void UICombatEnd::PrepareOffer() {
    if (preparedOffer_ || bOfferShown_ || !FullSlotsPanelRef) return;
    Engine::GameObject* go = FullSlotsPanelRef->Instantiate(gameObject());
    preparedOffer_ = go ? go->GetComponentInChildren<UILootboxesFullPanel>(true) : nullptr;
}

void UICombatEnd::OnClosedPanel(bool bSuccess) {
    // A refusal costs the box only when no slot is free; otherwise the reward stays in CED for OK
    // to claim.
    if (!bHasSlotsAvailable && !bSuccess) Wasted(true);
}

void UICombatEnd::Update() {
    // An offer closed without an answer (a failed or dismissed video) leaves the box with no
    // slot to go to: OK will lose it, so the screen says so now.
    if (!bOfferShown_ || offer_ || bWasted_ || bHasSlotsAvailable) return;
    auto* mode = Mode();
    // A watched video clears the reward before its panel closes, so a reward still present here
    // means that the box was not opened.
    if (mode && mode->CED.RewardItem) Wasted(true);
}

void UICombatEnd::LateUpdate() {
    auto* mode = Mode();
    auto* rr = mode && mode->UI ? mode->UI->RRoulette.Get() : nullptr;
    auto* mine = Backdrop.Get();
    auto* theirs = rr ? rr->Backdrop.Get() : nullptr;
    // Merging needs both images; if either is missing, each dim keeps its own colour.
    const bool bCovered = mine && theirs && rr->gameObject()->ActiveInHierarchy();
    // Only a change goes further. Repeating the merge each frame would save the already merged
    // colours as the originals and darken the roulette's dim again and again.
    if (bCovered == bDimsMerged_) return;
    if (bCovered) {
        // Both originals are saved before either is changed, for the way back. Two dims of alpha
        // 0.6 merge into one of 0.84.
        ownDim_ = mine->color;
        rouletteDim_ = theirs->color;
        theirs->color = Over(rouletteDim_, ownDim_);
        mine->color.a = 0;  // still catches the taps behind it
    } else {
        if (mine) mine->color = ownDim_;
        if (theirs) theirs->color = rouletteDim_;
    }
    bDimsMerged_ = bCovered;
}

void UICombatEnd::Wasted(bool bNoFreeSlot) {
    // The first call wins, so its bNoFreeSlot decides whether the reason is shown.
    if (bWasted_) return;
    bWasted_ = true;
    Engine::Ref<UICombatEnd> self(this);
    if (auto* fill = LootBoxFillImage.Get()) {
        Engine::Ref<Engine::Image> img(fill);
        // The box starts to drain at 0.5 s and is empty at 1 s, just when the captions below begin
        // to fade in; all is still at 1.5 s.
        Tween::Delay(0.5f, [img] {
            if (img) Tween::FillAmount(img.Get(), 0, 0.5f);
        });
    }
    Tween::Delay(1.f, [self, bNoFreeSlot] {
        if (!self) return;
        if (auto* label = self->WastedLabel.Get()) {
            label->gameObject()->SetActive(true);
            // The caption starts at double size and fully clear, then shrinks to normal while it
            // fades in.
            label->gameObject()->SetLocalScale({2, 2});
            auto c = label->color;
            c.a = 0;
            label->color = c;
            Tween::Scale(label->gameObject(), 1.f, 0.5f);
            Tween::Fade(label, 1, 0.5f);
        }
        if (auto* why = self->NoFreeSlotLabel.Get(); why && bNoFreeSlot) {
            why->gameObject()->SetActive(true);
            auto c = why->color;
            c.a = 0;
            why->color = c;
            Tween::Fade(why, 1, 0.5f);
        }
    });
}

void UICombatEnd::OnOKClick() {
    if (auto* mode = Mode()) mode->OnCombatEndOKClick();
}

}  // namespace Kordan
