/*
 * Draws progress through a reward cycle as a slider with a row of dots. Set rebuilds the dots
 * through InitRoadRewardIcons, then moves the slider one step forward and fires an event at the
 * end. Each dot gets its address function first, then its picture, then one of three states.
 */
#include "ui/UIProgressSlider.h"

#include "core/Configs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/SpriteLoad.h"

namespace Plumora {
using Engine::Tween;

void UIProgressDot::LoadLootboxSprite(const std::string& UID) {
    if (!RectImage || !SpriteAddress) return;
    LoadSpriteInto(this, RectImage, SpriteAddress(UID));
}

// The scale is reset to 1 first, so the punch starts from the normal size.
void UIProgressDot::SetDone() {
    if (RectImage) RectImage->SetFillAmount(1);
    if (CheckMark) {
        CheckMark->SetActive(true);
        CheckMark->SetLocalScale({1, 1});
        Tween::PunchScale(CheckMark.Get(), {0.25f, 0.25f}, 0.25f, 1, 1);
    }
}

void UIProgressDot::SetNotDone() {
    if (CheckMark) CheckMark->SetActive(false);
}

// The check mark waits for the fill. With Delay 0.5 and Duration 0.3, the fill runs from 0.5 to
// 0.8 s and the mark grows from 0.8 to 1.1 s, then SetDone adds the punch.
void UIProgressDot::SetJustCollected() {
    if (RectImage) {
        RectImage->SetFillAmount(0);
        Tween::FillAmount(RectImage.Get(), 1, Duration).SetDelay(Delay);
    }
    if (CheckMark) {
        CheckMark->SetActive(true);
        CheckMark->SetLocalScale({0, 0});
        Engine::Ref<UIProgressDot> self(this);
        Tween::Scale(CheckMark.Get(), 1.f, Duration).SetDelay(Duration + Delay).SetEase("OutBack").OnComplete([self] {
            if (self) self->SetDone();
        });
    }
}

void UIProgressSlider::Set(const ItemPtr& Progress, float AnimTime) {
    InitRoadRewardIcons(Progress);
    if (!RewardRoadSlider || !Progress || Progress->MaxAmount <= 0) return;
    const float max = static_cast<float>(Progress->MaxAmount);
    // Starts one step back: Amount 3 of MaxAmount 5 sets 0.4 and moves to 0.6.
    RewardRoadSlider->SetValue((Progress->Amount - 1) / max);
    Engine::Ref<UIProgressSlider> self(this);
    Tween::Value(RewardRoadSlider.Get(), Progress->Amount / max, AnimTime).OnComplete([self] {
        if (self) self->EventOnProgressAnimComplete.Invoke();
    });
}

void UIProgressSlider::InitRoadRewardIcons(const ItemPtr& CurrentProgress) {
    for (auto& d : Dots_)
        if (d) Engine::GameObject::Destroy(d->gameObject());
    // Old dots go before the checks, so a call with missing data leaves the bar empty instead of
    // stale.
    Dots_.clear();
    if (!Kordan::Configs::Exist() || !CurrentProgress || !ProgressDotPrefab || !StepRewardUID || !RewardRoadSlider)
        return;
    const int n = CurrentProgress->MaxAmount;
    auto* sliderRect = Engine::RectTransform::Of(RewardRoadSlider->gameObject());
    const float w = sliderRect->Size().x;
    for (int k = 1; k <= n; ++k) {
        Engine::GameObject* go = ProgressDotPrefab->Instantiate(RewardRoadSlider->gameObject());
        auto* dot = go ? go->GetComponent<UIProgressDot>() : nullptr;
        if (!dot) continue;
        dot->SpriteAddress = RewardSpriteAddress;
        dot->LoadLootboxSprite(StepRewardUID(k, n));
        const float own = Engine::RectTransform::Of(go)->Size().x;
        // With w 500, n 5 and own 40, the dots sit at -170, -70, 30, 130 and 230. With centred
        // pivots, each dot's right edge is at the end of its step. The size is read before the
        // last dot is enlarged.
        go->SetLocalPosition({(w / n) * k + (w + own) * -0.5f, 0});
        if (k == n) go->SetLocalScale(go->Local().scale * LastElementScaleCoef);
        // At Amount 3 of 5, dots 1 and 2 are done, 3 plays its animation, and 4 and 5 are open.
        if (k < CurrentProgress->Amount)
            dot->SetDone();
        else if (k == CurrentProgress->Amount)
            dot->SetJustCollected();
        else
            dot->SetNotDone();
        Dots_.emplace_back(dot);
    }
}

}  // namespace Plumora
