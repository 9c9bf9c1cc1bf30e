// UILootboxRewardPanel: what an opened box paid, one item card per rolled item. The cards
// pop in one after another (item k starts at StartDelay + k * DelayBetween and grows over
// Duration, eased by Curve); the OK button grows in after them (at most after
// 6 * DelayBetween) and then calls for attention. OK removes the cards and hides the panel.
// Shown by the lobby for a box opened from the row or by video, and by the free part offer.
// As each card has grown in, a burst of that item's stars flies from the panel into
// BurstDestination (the lobby's garage button), when one is set and the scene has a pool.
#pragma once
#include <memory>
#include <vector>

#include "core/Item.h"
#include "engine/Engine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/ui/UI.h"
#include "ui/UIItemView.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

class UILootboxRewardPanel : public Engine::Component {
public:
    Engine::Ref<Plumora::UIShowHideElement> ShowHide;
    Engine::Ref<Engine::RectTransform> ItemsParent;
    Engine::Ref<Engine::Button> CloseButton;
    Engine::AnimationCurve Curve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float DelayBetween = 0.5f;
    float StartDelay = 0.5f;
    float Duration = 0.5f;
    std::shared_ptr<Engine::Template> IViewPrefab;  // builds one UIItemView
    std::vector<Engine::Ref<UIItemView>> RewardViews;
    // Where the stars of the parts won fly to; no bursts without it.
    Engine::Ref<Engine::GameObject> BurstDestination;
    // The scale of a burst's stars as they leave the panel.
    float BurstScale = 1.f;

    static constexpr float CloseButtonTime = 0.4f;

    void Show(const std::vector<std::shared_ptr<Plumora::Item>>& Reward);
    void Hide();
    // Whether the panel is up (shown and not hidden since).
    bool IsShown() const { return bShown_; }

    void Start() override;

private:
    void StartBurst(const std::shared_ptr<Plumora::Item>& Won, float Delay);
    bool bShown_ = false;
    bool bListening_ = false;
};

}  // namespace Kordan
