/*
 * Builds a slider track with an orange fill and hands its UIProgressSlider what it needs to show
 * reward steps. BuildProgressBar makes only the track and the fill; the dots come from a template
 * whose builder is BuildProgressDot. Two callbacks link steps to pictures: one picks a reward's
 * UID for a step, the other turns a UID into a sprite address.
 */
#include "content/ui/ProgressBarBuilder.h"

#include <memory>
#include <string>

#include "combat/CombatRewardConfig.h"
#include "content/ui/UIBuild.h"
#include "core/Configs.h"
#include "engine/core/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/UIProgressSlider.h"

namespace Kordan::Content {
using namespace UIBuild;
using Engine::GameObject;

namespace {
const Engine::Color Orange{1.f, 0.604f, 0.18f, 1};

GameObject* BuildProgressDot(GameObject* parent) {
    GameObject* g = Placed("ProgressDot", parent, {0.5f, 0.5f}, {}, {96, 96});
    Fill(g, {0.08f, 0.1f, 0.14f, 1}, false);
    auto* dot = g->AddComponent<Plumora::UIProgressDot>();
    auto* img = Placed("Box", g, {0.5f, 0.5f}, {}, {84, 84})->AddComponent<Engine::Image>();
    img->raycastTarget = false;
    img->preserveAspect = true;
    img->type = Engine::Image::Type::Filled;
    img->fillMethod = Engine::Image::FillMethod::Vertical;
    dot->RectImage = img;
    auto* check = Picture(g, "CheckMark", "art/ui/Check.svg", {0.5f, 0.5f}, {30, -30}, {48, 48});
    dot->CheckMark = check->gameObject();
    // The check mark starts hidden; the dot holds its object, so it can be switched on later.
    check->gameObject()->SetActive(false);
    return g;
}
}  // namespace

Plumora::UIProgressSlider* BuildProgressBar(GameObject* parent, Engine::Vec2 anchor, Engine::Vec2 pos) {
    GameObject* g = Placed("ProgressSlider", parent, anchor, pos, {760, 26});
    Fill(g, {0.06f, 0.07f, 0.1f, 1}, false);
    GameObject* fill = Stretched("Fill", Stretched("FillArea", g));
    Fill(fill, Orange, false);
    auto* slider = g->AddComponent<Engine::Slider>();
    // The slider gets the inner Fill rect, not FillArea, which stays stretched over the track as
    // the fill's frame.
    slider->fillRect = Engine::RectTransform::Of(fill);
    slider->interactable = false;
    auto* bar = g->AddComponent<Plumora::UIProgressSlider>();
    bar->RewardRoadSlider = slider;
    bar->ProgressDotPrefab =
        std::make_shared<Engine::Template>("Assets/_Kordan/Prefabs/UI/UIProgressDot.prefab", BuildProgressDot);
    // The last step pays the roulette reward: with n = 5, k = 5 gives RouletteDefaultReward and k
    // = 4 gives DefaultReward. Missing configs, rewards or item give an empty string.
    bar->StepRewardUID = [](int k, int n) -> std::string {
        auto rewards = Configs::Exist() ? Configs::I()->CombatRewards : nullptr;
        auto item = rewards ? (k == n ? rewards->RouletteDefaultReward : rewards->DefaultReward) : nullptr;
        return item ? item->UID : "";
    };
    bar->RewardSpriteAddress = [](const std::string& uid) {
        return "Assets/_Kordan/Art/UI/Lootboxes/T_LootBox_" + uid + ".png";
    };
    return bar;
}

}  // namespace Kordan::Content
