// UICombatEnd: the result screen. It opens on the outcome's title and the box the combat
// pays, animates the roulette progress bar from the previous combat of the cycle to this one,
// punches the box, and then either hands over to the roulette (the last combat of a cycle)
// or goes straight to the button stage: the offer to open the box now for a video (or to lose
// it when every slot is full) half a second later, and the OK button that confirms through
// the combat mode.
//
// Rules:
// - The box pictured is always the box the combat mode will grant (CED.RewardItem); a
//   declined roulette or a lost box empties the picture and shows the wasted caption; a box
//   lost for want of a slot also says so under it, however the offer was closed.
// - Each subscription made in the sequence is removed by its own handler; every callback
//   finds the screen gone once the scene has changed and does nothing then.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/CombatEndData.h"
#include "engine/EngineFwd.h"
#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIProgressSlider.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

class UILootboxesFullPanel;

class UICombatEnd : public Engine::Component {
public:
    static constexpr const char* BoxPicturePrefix = "Assets/_Kordan/Art/UI/Lootboxes/T_LootBox_";

    Engine::Ref<Plumora::UIShowHideElement> OKButton;
    Engine::Color WinTitleColor{1.f, 0.8f, 0.2f, 1};
    Engine::Color LoseTitleColor{0.85f, 0.3f, 0.3f, 1};
    // The screen's full-screen dim. While the roulette is up over the screen, the roulette's
    // own dim darkens the arena as the two would together and this one is not drawn: one
    // full-screen blend a frame instead of two.
    Engine::Ref<Engine::Image> Backdrop;
    Engine::Ref<Engine::Text> ResultLabel;
    Engine::Ref<Engine::Text> WastedLabel;
    // Under the wasted caption when the box is lost because every slot is full.
    Engine::Ref<Engine::Text> NoFreeSlotLabel;
    Engine::Ref<Engine::Image> LootBoxShadowImage;
    Engine::Ref<Engine::Image> LootBoxFillImage;
    Engine::Ref<Plumora::UIProgressSlider> PSlider;
    std::vector<Engine::Ref<Plumora::UIShowHideElement>> ShowHideEl;
    std::shared_ptr<Engine::Template> FullSlotsPanelRef;
    bool bShowRoulette = false;
    bool bHasSlotsAvailable = true;

    void Show(const CombatEndData& CED);
    void UpdateCombatReward(const ItemPtr& RewardItem);
    void OnOKClick();
    void Update() override;
    void LateUpdate() override;
    // Builds the offer panel ahead (hidden), so the frame that shows it does not build it.
    void PrepareOffer();

    // The offer panel while it is up (nullptr otherwise).
    UILootboxesFullPanel* OfferPanel() const { return offer_.Get(); }
    // The sequence has reached the OK button.
    bool IsAtButtonStage() const { return bButtonStage_; }
    bool IsWasted() const { return bWasted_; }

private:
    void LoadBoxPicture(const std::string& UID, bool bPunch);
    Engine::Routine LoadBoxRoutine(std::string Address, bool bPunch);
    void PSlider_EventOnProgressAnimComplete();
    void AfterPunch();
    void OnRouletteStop(const ItemPtr& NewRewardItem);
    void ShowButton();
    Engine::Routine OfferRoutine();
    void OnClosedPanel(bool bSuccess);
    void Wasted(bool bNoFreeSlot);

    Engine::Ref<UILootboxesFullPanel> offer_;
    Engine::Ref<UILootboxesFullPanel> preparedOffer_;  // built ahead, not shown yet
    bool bButtonStage_ = false;
    bool bWasted_ = false;
    bool bOfferShown_ = false;
    bool bOKListening_ = false;
    // The dims' own colours while the roulette's stands for both.
    bool bDimsMerged_ = false;
    Engine::Color ownDim_, rouletteDim_;
};

}  // namespace Kordan
