// UIRewardRoulette: the half-circle roulette of a roulette combat. One sector per possible
// box fans out from -90° (the first) to +90° (the last), the middle ones drawn larger; a
// pointer swings across the fan. Stop asks for a rewarded video ("roulette_play"): the
// pointer freezes while it plays, a watched video picks the box under the pointer (the
// sector plays its pick animation, then the callback gets exactly that box), a dismissed one
// lets the pointer swing again, a failed one leaves it frozen for another try. The decline
// button, shown LoseItAppearDelay seconds after the roulette opens, hands back no box.
//
// Rules:
// - What the callback receives is always the sector the pointer shows when the video ends.
// - The callback is called at most once per showing; the video's answer reaches nobody once
//   the roulette is hidden or gone.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/Item.h"
#include "engine/EngineFwd.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIButtonClick.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

class UIRouletteSector : public Engine::Component {
public:
    static constexpr const char* BoxPicturePrefix = "Assets/_Kordan/Art/UI/Lootboxes/T_LootBox_";

    Engine::Ref<Engine::Image> RewardImage;
    Engine::Ref<Engine::Text> PartsAmountLabel;
    Engine::Ref<Engine::GameObject> RaysVisual;
    ItemPtr Reward;

    void BeginPlay(const ItemPtr& RewardItem, float RewardScaleCoef);
    void PlayPickAnimation(float Duration);

    // "x{k}", with the parts word on a second line from 5 draws on.
    static std::string AmountText(int Draws);

private:
    Engine::Routine LoadPicture(std::string Address);
    void KeepLabelUnderPicture();
};

class UIRewardRoulette : public Engine::Component {
public:
    using OnRouletteStop = std::function<void(const ItemPtr&)>;
    static constexpr const char* AdPlacement = "roulette_play";

    Engine::Ref<Plumora::UIShowHideElement> ShowHideHere;
    // The full-screen dim behind the window (the result screen merges its own into it).
    Engine::Ref<Engine::Image> Backdrop;
    OnRouletteStop CallMeBack;
    Engine::Ref<Engine::RectTransform> PossibleRewardsParent;
    Engine::Ref<Engine::Image> RoulettePointer;
    int PointerRange = 180;
    int CurrentRoulettePos = 0;
    float PointerSpeed = 1;
    float ElapsedTime = 0;
    float LoseItAppearDelay = 2;
    bool bRunning = false;
    std::shared_ptr<Engine::Template> RSectorPrefab;
    std::vector<Engine::Ref<UIRouletteSector>> Sectors;
    Engine::Ref<Engine::Button> StopButton;
    Engine::Ref<Engine::Button> LoseButton;

    void Show(OnRouletteStop Callback);
    void Hide();
    // True while a video is under way.
    bool OnStopClick();
    void OnNoThanksClick();
    // The box under the pointer (and its index), or none with -1.
    ItemPtr GetRewardItem(int& RewardIndex) const;
    // The possible boxes, left to right (none without the configuration).
    static const ItemList* PossibleRewards();
    // Pointer position 0..Range for a pointer that has swung for Seconds at Speed.
    static int PointerPosAt(float Seconds, float Speed, int Range);
    // Index of the sector under a pointer at Pos of Range over Count sectors.
    static int SectorIndexAt(int Pos, int Range, int Count);

    void Update() override;
    void OnDisable() override;

private:
    void BuildSectors();
    void Ads_OnFinished(bool bSuccess);
    void Ads_OnDismissed();
    void RemoveAdListeners();
    void Answer(const ItemPtr& Item);
    Engine::Routine RewardRoutine(float Duration);
    int adTicket_ = 0;
    bool bAnswered_ = true;
};

class UIRouletteStopButton : public Plumora::UIButtonClick {
public:
    Engine::Ref<UIRewardRoulette> UIRR;
    void Start() override;
    void OnButtonClick() override;
};

class UIRouletteNoThanksButton : public Plumora::UIButtonClick {
public:
    Engine::Ref<UIRewardRoulette> UIRR;
    void Start() override;
    void OnButtonClick() override;
};

}  // namespace Kordan
