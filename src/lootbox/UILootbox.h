// UILootbox and UILootboxes: the lobby's row of loot box slots.
//
// UILootbox is one slot widget: the box picture, while the box opens a countdown with a
// bar running from full to empty, otherwise (waiting or ready) a ready animation with a
// check mark; an empty slot shows its own picture and takes no taps. The countdown ticks
// every TickDeltaTimeInSec from the box's own timer, which the controller keeps from the
// stored UTC time stamp.
//
// UILootboxes follows the controller's EventOnUpdate and refreshes widget i with slot i.
// A tap on a ready box opens it (the game manager then adds the reward and shows the reward
// panel); a tap on any other box asks for the information panel.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WithTickingCoroutine.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"
#include "lootbox/LootBoxController.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

class UILootbox;
using OnUIBoxClick = std::function<void(UILootbox* UIBox)>;

class UILootbox : public Plumora::WithTickingCoroutine {
public:
    static constexpr const char* BoxPicturePrefix = "Assets/_Kordan/Art/UI/Lootboxes/T_LootBox_";

    Engine::Ref<Engine::Image> BoxIcon;
    Engine::Ref<Engine::GameObject> DoneCheckmark;
    Engine::Ref<Engine::GameObject> EmptyImageGO;
    Engine::Ref<Engine::Slider> TimerSlider;
    Engine::Ref<Engine::Text> TimerLabel;
    Engine::Ref<Engine::Animator> ReadyToOpenAnim;
    Engine::Ref<Engine::Button> MyButton;
    // The box's name, and a word on what a tap does (both optional).
    Engine::Ref<Engine::Text> TitleLabel;
    Engine::Ref<Engine::Text> StateLabel;
    std::shared_ptr<FLootBox> BoxData;
    int BoxSlotIndex = 0;
    OnUIBoxClick ClickCallback;

    void BeginPlay(OnUIBoxClick ClickCallbackToSet) { ClickCallback = std::move(ClickCallbackToSet); }
    void Refresh(const std::shared_ptr<FLootBox>& MyLootbox, int BoxIndex);
    void TickRoutine() override;
    void OnClick();

    // Whether the ready animation (and the check mark) is on.
    bool IsReadyAnimOn() const { return bReadyAnim_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Listen();
    void UpdateTimer();
    void ToggleReadyAnim(bool bOn);
    void Relabel();
    void ReleasePictureLoad();
    Engine::AssetRequest<Engine::Sprite> BoxIconLoadingHandle;
    bool bReadyAnim_ = false;
    bool bListening_ = false;
    bool bLocaleSubscribed_ = false;
};

class UILootboxes : public Engine::Component {
public:
    Engine::Ref<Plumora::UIShowHideElement> ShowHide;
    Engine::Ref<LootBoxController> LBController;
    std::vector<Engine::Ref<UILootbox>> UIBoxesList;
    // Opens the information panel for a box that is not ready (the lobby's panel opener).
    std::function<void(std::shared_ptr<FLootBox> Box, int SlotIndex)> ToggleLootboxInfoPanel;

    void BeginPlay(LootBoxController* MyController);
    void Show();
    void Hide();
    void OnDestroy() override;

private:
    void Build();
    void LBController_EventOnUpdate(const FLootBoxStore& PlayerBoxes);
    void OnBoxClick(UILootbox* UIBox);
};

}  // namespace Kordan
