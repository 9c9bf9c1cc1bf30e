// The placeholder lobby's loot box row: one tappable widget per slot of the player's row,
// showing the box, its countdown or readiness, and what the last opened box paid. A tap does
// what a player expects of a slot: a ready box opens, a waiting box starts opening. (Speeding
// up by video and the reward panel come with the lobby's own screens.)
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "lootbox/LootBoxController.h"

namespace Kordan {

class LobbyBoxSlot : public Engine::Component {
public:
    int BoxSlotIndex = 0;
    Engine::Ref<Engine::Button> MyButton;
    Engine::Ref<Engine::Image> BoxIcon;
    Engine::Ref<Engine::Text> TitleLabel;
    Engine::Ref<Engine::Text> StatusLabel;
    Engine::Ref<LootBoxController> LBController;

    // Shows the slot's current content; called on every change of the row and whenever the
    // timer of its opening box moves (texts are only touched when they change).
    void Refresh();
    void OnClick();
    void Update() override;

private:
    std::string shownIcon_;
    int shownAmount_ = -1;
};

class LobbyBoxRow : public Engine::Component {
public:
    std::vector<Engine::Ref<LobbyBoxSlot>> Slots;
    // "Your reward: +3 parts" after a box was opened here.
    Engine::Ref<Engine::Text> RewardLabel;
    // The profile line, refreshed from ProfileText after a reward reached the inventory.
    Engine::Ref<Engine::Text> ProfileLabel;
    std::function<std::string()> ProfileText;
    // The player's slots; set by whoever builds the lobby (empty when it runs on its own).
    Engine::Ref<LootBoxController> Controller;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnUpdate(const FLootBoxStore& Boxes);
    void OnReward(std::shared_ptr<FLootBox> Box, int Amount, const std::vector<std::shared_ptr<Plumora::Item>>& Reward);
    Engine::Ref<LootBoxController> controller_;
    bool profileStale_ = false;
};

}  // namespace Kordan
