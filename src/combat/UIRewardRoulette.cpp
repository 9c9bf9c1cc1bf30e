/*
 * Swings a pointer over a fan of reward sectors and pays the box it stops on. Show builds the fan,
 * stores the callback and starts the swing; Update turns elapsed time into a position; a stop
 * click asks for a video, and its success leads to RewardRoutine. Both a pick and a refusal end in
 * Answer, which passes the item or null to the callback at most once per Show. The fan and the
 * pick read the same configured list, so what the pointer shows and what is paid depend on its
 * order.
 */
#include "combat/UIRewardRoulette.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/CombatGameMode.h"
#include "combat/CombatRewardConfig.h"
#include "combat/ICombatHost.h"
#include "combat/UICombat.h"
#include "core/Configs.h"
#include "core/Locale.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "services/Audio.h"

namespace Kordan {
using Engine::Tween;

// ------------------------------------------------------------------ sector

std::string UIRouletteSector::AmountText(int Draws) {
    // Five draws or more add the word for parts on a second line; 3 draws give just "x3".
    if (Draws >= 5) return fmt::format("x{}\n{}", Draws, Plumora::Locale::GetText("SID_PARTS"));
    return fmt::format("x{}", Draws);
}

void UIRouletteSector::BeginPlay(const ItemPtr& RewardItem, float RewardScaleCoef) {
    Reward = RewardItem;
    if (RewardItem) {
        // The factor multiplies the present scale, so this must run once per sector: a second call
        // with 0.75 would leave 0.5625.
        if (auto* img = RewardImage.Get())
            img->gameObject()->SetLocalScale(img->gameObject()->Local().scale * RewardScaleCoef);
        if (auto* label = PartsAmountLabel.Get()) {
            label->gameObject()->SetLocalScale(label->gameObject()->Local().scale * RewardScaleCoef);
            KeepLabelUnderPicture();
            auto* host = ICombatHost::Get();
            // Without a host the label reads x1.
            const int k = host ? host->LootBoxRewardAmount(RewardItem->UID) : 1;
            label->text = AmountText(k);
        }
        StartRoutine(LoadPicture(BoxPicturePrefix + RewardItem->UID + ".png"));
    }
    if (auto* rays = RaysVisual.Get()) rays->SetActive(false);
}

void UIRouletteSector::KeepLabelUnderPicture() {
    auto* img = RewardImage.Get();
    auto* label = PartsAmountLabel.Get();
    // Anchored positions can be compared only under a common parent.
    if (!img || !label || img->gameObject()->Parent() != label->gameObject()->Parent()) return;
    auto* imgRt = Engine::RectTransform::Of(img->gameObject());
    auto* labelRt = Engine::RectTransform::Of(label->gameObject());
    if (!imgRt || !labelRt) return;
    // The label hangs below the picture on screen, whichever way the sector points: its
    // offset, drawn straight down, is turned back by the sector's own rotation.
    const Engine::Vec2 at = imgRt->AnchoredPosition(), was = labelRt->AnchoredPosition();
    // Only the distance is kept, not the direction: a label 3 across and 4 down from the picture
    // ends up 5 straight below it.
    const float d = std::hypot(was.x - at.x, was.y - at.y);
    labelRt->SetAnchoredPosition(at + Engine::RotateDeg({0, -d}, -gameObject()->Local().rotation));
}

Engine::Routine UIRouletteSector::LoadPicture(std::string Address) {
    auto request = Engine::Assets::LoadAsync<Engine::Sprite>(Address);
    co_await request;
    if (!request.Succeeded()) co_return;
    if (auto* img = RewardImage.Get()) {
        img->sprite = request.Result();
        // Upright on the rotated sector.
        img->gameObject()->SetRotation(0);
    }
    if (auto* label = PartsAmountLabel.Get()) label->gameObject()->SetRotation(0);
}

// Everything fits into Duration: the rays and the shake take half of it, the growth all of it. The
// growth starts from the picture's own scale, so a box shown at 0.75 ends at 1.125.
void UIRouletteSector::PlayPickAnimation(float Duration) {
    if (auto* rays = RaysVisual.Get()) {
        rays->SetActive(true);
        Tween::Scale(rays, 1.5f, Duration * 0.5f);
    }
    if (auto* img = RewardImage.Get()) {
        Tween::Scale(img->gameObject(), 1.5f * img->gameObject()->Local().scale.x, Duration);
        Tween::PunchRotation(img->gameObject(), 90, Duration * 0.5f, 10, 1);
    }
}

// ------------------------------------------------------------------ roulette

const ItemList* UIRewardRoulette::PossibleRewards() {
    // Null when any link of the configuration is missing. The list belongs to the configuration;
    // callers only borrow it.
    if (!Configs::Exist()) return nullptr;
    auto rewards = Configs::I()->CombatRewards;
    if (!rewards || !rewards->RouletteConfig || !rewards->RouletteConfig->RoulettePossibleRewards) return nullptr;
    return &*rewards->RouletteConfig->RoulettePossibleRewards;
}

int UIRewardRoulette::PointerPosAt(float Seconds, float Speed, int Range) {
    // The absolute sine runs from 0 to Range and back without going negative, slowing down near
    // Range and turning sharply at 0. With Speed 1 and Range 180, about 0.52 s gives a sine of 0.5
    // and position 90.
    const double v = std::fabs(std::sin(static_cast<double>(Seconds) * Speed)) * Range;
    return static_cast<int>(std::rint(v));
}

int UIRewardRoulette::SectorIndexAt(int Pos, int Range, int Count) {
    // -1 means that there is nothing to pick, and it also keeps the division below from a zero
    // range.
    if (Range <= 0 || Count <= 0) return -1;
    // The ends of the range fall on the first and last sector and positions between go to the
    // nearest one. With 7 sectors over 180, position 100 gives 3.33 and so index 3. The two end
    // sectors catch only half the width of the others.
    return static_cast<int>(std::rint(static_cast<double>(Pos) * (Count - 1) / Range));
}

void UIRewardRoulette::BuildSectors() {
    // The old fan goes first, or a second Show would lay another one over it.
    for (auto& s : Sectors)
        if (s) Engine::GameObject::Destroy(s->gameObject());
    Sectors.clear();
    const ItemList* list = PossibleRewards();
    if (!list || !RSectorPrefab || !PossibleRewardsParent) return;
    const int n = static_cast<int>(list->size());
    const int h = n / 2;
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = RSectorPrefab->Instantiate(PossibleRewardsParent->gameObject());
        auto* sector = go ? go->GetComponent<UIRouletteSector>() : nullptr;
        if (!sector) continue;
        // The fan spans -90 to 90 degrees: 7 entries stand 30 apart, with entry 3 upright. A
        // single entry stands upright as well, which avoids dividing by zero.
        go->SetLocalRotation(n > 1 ? -90.f + 180.f * i / (n - 1) : 0.f);
        // Boxes shrink with their distance from the middle one: of 7, entry 3 keeps full size and
        // entries 0 and 6 get 0.75.
        const float d = static_cast<float>(std::abs(i - h));
        sector->BeginPlay((*list)[static_cast<std::size_t>(i)], 1.f - 0.25f * d / 3.f);
        Sectors.emplace_back(sector);
    }
}

void UIRewardRoulette::Show(OnRouletteStop Callback) {
    gameObject()->SetActive(true);
    BuildSectors();
    CallMeBack = std::move(Callback);
    // Each Show may be answered once more.
    bAnswered_ = false;
    if (auto* she = ShowHideHere.Get()) she->Show(true);
    bRunning = true;
    if (auto* stop = StopButton.Get()) {
        stop->gameObject()->SetActive(true);
        stop->interactable = true;
    }
    if (auto* lose = LoseButton.Get()) {
        lose->gameObject()->SetActive(true);
        lose->gameObject()->SetLocalScale({0, 0});
        Tween::Scale(lose->gameObject(), 1.f, 0.25f).SetDelay(LoseItAppearDelay);
    }
}

void UIRewardRoulette::Hide() {
    bRunning = false;
    RemoveAdListeners();
    auto* she = ShowHideHere.Get();
    // Without the animated element there is no closing to wait for, so the object goes at once.
    if (!she) {
        gameObject()->SetActive(false);
        return;
    }
    she->Hide(false);
    // The roulette's backdrop would keep catching taps: it goes once the window has shrunk.
    Engine::Ref<Engine::GameObject> root(gameObject());
    Tween::Delay(she->Duration + she->Delay, [root] {
        if (root) root->SetActive(false);
    });
}

void UIRewardRoulette::Update() {
    if (!bRunning) return;
    ElapsedTime += Engine::Time::DeltaTime();
    CurrentRoulettePos = PointerPosAt(ElapsedTime, PointerSpeed, PointerRange);
    // With a range of 180, positions 0 to 180 become -90 to 90 degrees, the same span as the fan.
    if (auto* p = RoulettePointer.Get()) p->gameObject()->SetRotation(static_cast<float>(CurrentRoulettePos - 90));
}

ItemPtr UIRewardRoulette::GetRewardItem(int& RewardIndex) const {
    RewardIndex = -1;
    const ItemList* list = PossibleRewards();
    if (!list) return nullptr;
    RewardIndex = SectorIndexAt(CurrentRoulettePos, PointerRange, static_cast<int>(list->size()));
    // Covers the -1 of an empty list as well as an index past its end.
    if (RewardIndex < 0 || RewardIndex >= static_cast<int>(list->size())) return nullptr;
    const auto& entry = (*list)[static_cast<std::size_t>(RewardIndex)];
    // The caller gets its own copy, so changing the paid item leaves the configured one as it was.
    return entry ? std::make_shared<Plumora::Item>(*entry) : nullptr;
}

bool UIRewardRoulette::OnStopClick() {
    // The result tells the button whether a video is open. A repeated click during a video
    // therefore returns true, and a click after the answer returns false.
    if (bAnswered_ || adTicket_ != 0) return adTicket_ != 0;
    // A combat scene on its own pays the pick without a video.
    if (!ICombatHost::Get()) {
        bRunning = false;
        StartRoutine(RewardRoutine(2));
        return false;
    }
    Engine::Ref<UIRewardRoulette> self(this);
    adTicket_ = AdsManager::Get()->ShowRewardedVideo(
        AdPlacement,
        [self](bool bSuccess) {
            if (self) self->Ads_OnFinished(bSuccess);
        },
        [self] {
            if (self) self->Ads_OnDismissed();
        });
    if (adTicket_ != 0) {
        // The pointer freezes as soon as the video starts, so CurrentRoulettePos keeps the place
        // of the click and RewardRoutine pays that sector afterwards.
        bRunning = false;
        return true;
    }
    if (CombatGameMode::Exist())
        if (auto* ui = CombatGameMode::I()->UI.Get()) ui->ShowInfoPanel(InfoPanelType::NO_ADS, -1, "");
    return false;
}

void UIRewardRoulette::RemoveAdListeners() {
    if (adTicket_ != 0) AdsManager::Get()->RemoveListeners(adTicket_);
    adTicket_ = 0;
    // The click disabled the button for the length of the video; it is usable again once nobody
    // listens for an answer.
    if (auto* stop = StopButton.Get()) stop->interactable = true;
}

void UIRewardRoulette::Ads_OnFinished(bool bSuccess) {
    RemoveAdListeners();
    if (bSuccess) {
        bRunning = false;
        StartRoutine(RewardRoutine(2));
    }
}

void UIRewardRoulette::Ads_OnDismissed() {
    RemoveAdListeners();
    // The swing goes on from where it stood, because Update adds no time while bRunning is false.
    bRunning = true;
}

Engine::Routine UIRewardRoulette::RewardRoutine(float Duration) {
    // Both buttons go before the wait, so that a refusal cannot slip in and answer null ahead of
    // the pick.
    if (auto* b = StopButton.Get()) b->gameObject()->SetActive(false);
    if (auto* b = LoseButton.Get()) b->gameObject()->SetActive(false);
    if (auto* audio = Plumora::Audio::Get()) audio->PlaySound("LootboxOpen", -1);
    int index = -1;
    // Picked before the wait, so the sector that is animated is also the one that is paid. At 2 s
    // the animation takes 1.5 s and leaves the result still for the last half second.
    ItemPtr picked = GetRewardItem(index);
    if (picked && index >= 0 && index < static_cast<int>(Sectors.size()))
        if (auto* sector = Sectors[static_cast<std::size_t>(index)].Get()) sector->PlayPickAnimation(0.75f * Duration);
    co_await Engine::WaitSeconds(Duration);
    Answer(picked);
}

void UIRewardRoulette::OnNoThanksClick() {
    if (adTicket_ != 0) return;  // a video is playing: its answer decides
    bRunning = false;
    Answer(nullptr);
}

void UIRewardRoulette::Answer(const ItemPtr& Item) {
    if (bAnswered_) return;
    // Set before the callback runs, so a call that comes back here from inside it cannot answer
    // twice.
    bAnswered_ = true;
    if (auto cb = CallMeBack) cb(Item);
}

// A roulette switched off during a video stops listening to it.
void UIRewardRoulette::OnDisable() { RemoveAdListeners(); }

// ------------------------------------------------------------------ buttons

namespace {
UIRewardRoulette* FindRoulette(Engine::Component* c, Engine::Ref<UIRewardRoulette>& Field) {
    // Looked up among the parents only when the field is not already set; a failed search is
    // logged and leaves it empty, and the click handlers then do nothing.
    if (!Field) Field = c->gameObject()->GetComponentInParent<UIRewardRoulette>();
    if (!Field) Engine::Log::Error("Unable to find UIRewardRoulette component!", c->gameObject());
    return Field.Get();
}
}  // namespace

void UIRouletteStopButton::Start() { FindRoulette(this, UIRR); }
void UIRouletteStopButton::OnButtonClick() {
    auto* rr = UIRR.Get();
    // Disabled only while a video is open. When none could start, the button stays usable for
    // another try.
    if (rr && rr->OnStopClick())
        if (auto* b = MyButton.Get()) b->interactable = false;
}

void UIRouletteNoThanksButton::Start() { FindRoulette(this, UIRR); }
void UIRouletteNoThanksButton::OnButtonClick() {
    if (auto* rr = UIRR.Get()) rr->OnNoThanksClick();
}

}  // namespace Kordan
