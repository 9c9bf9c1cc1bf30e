/*
 * Presents the won items as cards and schedules the whole entrance up front: Show clears earlier
 * cards, builds new ones at zero scale, then queues a delayed growth tween and a star burst per
 * card, and last the close button. RewardViews holds the cards on screen and is emptied by both
 * Show and Hide. The close button leads to Hide through the listener that Start adds.
 */
#include "lootbox/UILootboxRewardPanel.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "services/TheObjectPool.h"
#include "ui/NeedClickButton.h"
#include "ui/UIResVFXBunch.h"

namespace Kordan {

void UILootboxRewardPanel::Start() {
    // Show calls this too, so the flag keeps the engine's own later call from adding Hide a second
    // time.
    if (auto* b = CloseButton.Get(); b && !bListening_) {
        b->onClick.Add(this, &UILootboxRewardPanel::Hide);
        bListening_ = true;
    }
}

void UILootboxRewardPanel::Show(const std::vector<std::shared_ptr<Plumora::Item>>& Reward) {
    // A panel still up from an earlier box starts over with the new one.
    for (auto& v : RewardViews)
        if (v) {
            // Tweens are killed before the card is destroyed, so none goes on working on a removed
            // object.
            Engine::Tween::Kill(v->gameObject());
            Engine::GameObject::Destroy(v->gameObject());
        }
    RewardViews.clear();
    auto* parent = ItemsParent ? ItemsParent->gameObject() : gameObject();
    if (IViewPrefab)
        for (const auto& item : Reward) {
            Engine::GameObject* go = IViewPrefab->Instantiate(parent);
            auto* view = go ? go->GetComponent<UIItemView>() : nullptr;
            if (!view) continue;
            view->BeginPlay(item);
            // Keeps the card invisible until its delayed tween begins.
            go->SetLocalScale({0, 0});
            RewardViews.emplace_back(view);
        }
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    bShown_ = true;
    if (auto* she = ShowHide.Get()) she->Show(true);
    Start();  // the first show may come before the panel's first frame
    auto* close = CloseButton ? CloseButton->gameObject() : nullptr;
    if (close) {
        // The button may still be growing from an earlier show; that tween would work against the
        // reset to zero.
        Engine::Tween::Kill(close);
        close->SetLocalScale({0, 0});
        if (auto* attention = close->GetComponent<Plumora::NeedClickButton>()) attention->TurnOffForever();
    }
    // Running start time. With the defaults, three cards start at 0.5, 1.0 and 1.5 s, their bursts
    // at 1.0, 1.5 and 2.0 s, and the button at 2.0 s. With eight cards d ends at 4.5, but the
    // button is capped at 3.0 s and appears while cards are still coming.
    float d = StartDelay;
    const Engine::AnimationCurve curve = Curve;
    for (auto& view : RewardViews) {
        Engine::Tween::Scale(view->gameObject(), Engine::Vec2{1, 1}, Duration).SetDelay(d).SetEase([curve](float t) {
            return curve.Evaluate(t);
        });
        StartBurst(view ? view->Shown() : nullptr, d + Duration);
        d += DelayBetween;
    }
    if (close) {
        // The callback runs later, when the button may be gone; the Ref lets it check for that.
        Engine::Ref<Engine::GameObject> button(close);
        Engine::Tween::Scale(close, 1.f, CloseButtonTime)
            .SetDelay(std::min(d, 6 * DelayBetween))
            .SetEase("OutBack")
            .OnComplete([button] {
                if (!button) return;
                if (auto* attention = button->GetComponent<Plumora::NeedClickButton>()) attention->TurnOn();
            });
    }
}

void UILootboxRewardPanel::StartBurst(const std::shared_ptr<Plumora::Item>& Won, float Delay) {
    // Boxes are not parts: they go to the row, not the garage.
    if (!Won || Plumora::IsLootBox(Won) || Won->Amount <= 0 || !BurstDestination || !Plumora::TheObjectPool::Exist())
        return;
    // The stars fly on the panel's parent, so closing the panel does not stop them.
    Engine::Ref<Engine::GameObject> parent(gameObject()->Parent() ? gameObject()->Parent() : gameObject());
    Engine::Ref<Engine::GameObject> destination = BurstDestination;
    // The delayed call works on its own clone and on copies of the references and the scale, so it
    // needs neither the caller's item nor the panel's fields when it fires.
    auto item = Plumora::Item::Clone(Won);
    const float scale = BurstScale;
    Engine::Tween::Delay(
        Delay,
        [parent, destination, item, scale] {
            if (!parent || !destination) return;
            UIResVFXBunch::Burst(parent.Get(), item.get(), destination.Get(), {0, 0}, scale);
        },
        false, gameObject());
}

void UILootboxRewardPanel::Hide() {
    for (auto& v : RewardViews)
        if (v) {
            Engine::Tween::Kill(v->gameObject());
            Engine::GameObject::Destroy(v->gameObject());
        }
    RewardViews.clear();
    bShown_ = false;
    // Without a show/hide element the object is simply switched off.
    if (auto* she = ShowHide.Get())
        she->Hide(true);
    else
        gameObject()->SetActive(false);
}

}  // namespace Kordan
