// The lobby's loot box screens laid out: the slot row, the information panel of a box (a
// template made per tap), the reward panel with its item cards, and the information pop-up.
#pragma once
#include <memory>

#include "engine/Engine.h"
#include "lootbox/UILootbox.h"
#include "lootbox/UILootboxInfoPanel.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "ui/UIInfoPopUp.h"

namespace Kordan::Content {

struct LootboxScreens {
    UILootboxes* Row = nullptr;
    UILootboxRewardPanel* RewardPanel = nullptr;
    UIInfoPopUp* InfoPopUp = nullptr;
};

// The item card template (a UIItemView).
std::shared_ptr<Engine::Template> ItemViewTemplate();
// The reward panel, hidden, as the last child of canvas.
UILootboxRewardPanel* BuildRewardPanel(Engine::GameObject* canvas);
// The information pop-up, hidden, as the last child of canvas.
UIInfoPopUp* BuildInfoPopUp(Engine::GameObject* canvas);
// One information panel, made for each tap on a waiting box and removed when it closes.
UILootboxInfoPanel* BuildLootboxInfoPanel(Engine::GameObject* canvas);

// The row of Count slot widgets ("BoxSlot0", ...) centred at pos on screen, with the reward
// panel and the information pop-up on canvas; with a controller the row follows it and a tap
// on a waiting box opens the information panel.
LootboxScreens BuildLootboxes(Engine::GameObject* screen, Engine::GameObject* canvas, LootBoxController* Controller,
                              Engine::Vec2 pos);

}  // namespace Kordan::Content
