// UIProgressSlider: the roulette progress bar of the lobby and the result screen: a slider
// that moves from the previous combat of the cycle to the current one, with one dot per
// combat of the cycle showing the box that step pays (the last, the roulette, drawn larger).
//
// The reward rule lives above the UI, so the scene hands the bar what each step pays
// (StepRewardUID) and where a box's picture is (RewardSpriteAddress); without them, or
// without the configuration, the bar has no dots.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Plumora {

class UIProgressDot : public Engine::Component {
public:
    Engine::Ref<Engine::Image> RectImage;
    Engine::Ref<Engine::GameObject> CheckMark;
    float Delay = 0.5f;
    float Duration = 0.3f;
    // Address of a box's picture, given by the bar.
    std::function<std::string(const std::string&)> SpriteAddress;

    void LoadLootboxSprite(const std::string& UID);
    void SetDone();
    void SetNotDone();
    void SetJustCollected();
};

class UIProgressSlider : public Engine::Component {
public:
    Engine::Event<> EventOnProgressAnimComplete;
    float LastElementScaleCoef = 1.25f;
    Engine::Ref<Engine::Slider> RewardRoadSlider;
    std::shared_ptr<Engine::Template> ProgressDotPrefab;
    // UID of the box paid by step k of N (1-based).
    std::function<std::string(int, int)> StepRewardUID;
    std::function<std::string(const std::string&)> RewardSpriteAddress;

    // Progress: Amount combats done of a cycle of MaxAmount; AnimTime in seconds.
    void Set(const ItemPtr& Progress, float AnimTime);
    void InitRoadRewardIcons(const ItemPtr& CurrentProgress);
    const std::vector<Engine::Ref<UIProgressDot>>& Dots() const { return Dots_; }

private:
    std::vector<Engine::Ref<UIProgressDot>> Dots_;
};

}  // namespace Plumora
