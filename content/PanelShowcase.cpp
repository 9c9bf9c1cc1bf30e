/*
 * Stages the lobby over several frames through one process-wide record. SetPanelShowcase resets
 * that record and names the panel. StepPanelShowcase is then polled: it first fills the loot box
 * row under a manual clock, then waits for the supply box to be ready and opens the panel. The
 * step only moves forward, so the staging runs once per arming.
 */
#include "content/PanelShowcase.h"

#include <memory>

#include "car/SparePartsConfig.h"
#include "content/GameSession.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "core/Item.h"
#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "game/CGame.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UILootbox.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "ui/UISettingsPanel.h"

namespace Kordan::Content {
namespace {

struct Staging {
    std::string panel;
    int step = 0;  // 0 armed, 1 row filled, 2 done
    std::shared_ptr<Engine::ManualWallClock> clock;
};
Staging& S() {
    static Staging s;
    return s;
}

// Seven rewards to show, all parts of the catalogue (boxes roll nothing else), so every card
// has a real icon and name.
Plumora::ItemList SevenRewards() {
    Plumora::ItemList out;
    if (!Configs::Exist() || !Configs::I()->AllSpares) return out;
    const auto parts = Configs::I()->AllSpares->GetAllPartsAsItems();
    // Wraps around a short catalogue: three parts give parts 0, 1, 2, 0, 1, 2, 0, with the last
    // argument running from 1 to 7. An empty catalogue gives an empty list.
    for (std::size_t i = 0; !parts.empty() && out.size() < 7; ++i) {
        const auto& part = parts[i % parts.size()];
        out.push_back(Plumora::Item::Make(part->Type, part->UID, static_cast<int>(out.size()) + 1));
    }
    return out;
}

}  // namespace

bool IsShowcasePanel(const std::string& Name) {
    return Name == "row" || Name == "info" || Name == "reward" || Name == "settings";
}

void SetPanelShowcase(const std::string& Name) {
    S() = Staging{};
    S().panel = Name;
}

bool StepPanelShowcase() {
    auto& s = S();
    // Disarmed answers false, as the step is still 0; once done it keeps answering true and
    // doesn't open the panel again.
    if (s.panel.empty() || s.step >= 2) return s.step >= 2;
    if (Engine::SceneManager::GetActiveScene().name != Constants::Scenes::Lobby || TransitionCoverShown() ||
        !CGame::Exist() || !CGame::I()->LBCtr)
        return false;
    auto* boxes = CGame::I()->LBCtr.Get();
    auto* row = Engine::Runtime::Get().FindFirst<UILootboxes>();
    if (!row) return false;
    if (s.step == 0) {
        // Slot 1 opens, slot 2 waits (one box opens at a time besides the supply box), slot 3
        // stays empty; the supply box's time is then run out.
        s.clock = std::make_shared<Engine::ManualWallClock>(Engine::WallClock::UtcNow());
        // Installed before the boxes are touched, so the Advance below moves the same clock they
        // were started on.
        Engine::WallClock::Use(s.clock);
        if (boxes->AddBox("EPIC") >= 0) boxes->StartOpen(1);
        boxes->AddBox("LEGENDARY");
        auto supply = boxes->GetMyBox(0);
        double left = 0;
        if (supply && supply->OpenConditions) left = supply->OpenConditions->MaxAmount - supply->OpenConditions->Amount;
        // Goes 4 past what is left: with 100 remaining the clock moves on by 104.
        s.clock->Advance(left + 4);
        s.step = 1;
        // The supply box's state is read on a later call, which leaves the game frames in which to
        // notice the new time.
        return false;
    }
    auto supply = boxes->GetMyBox(0);
    if (supply && supply->State != FLootBox::EState::READY_TO_OPEN) return false;
    if (s.panel == "info") {
        if (row->ToggleLootboxInfoPanel) row->ToggleLootboxInfoPanel(boxes->GetMyBox(1), 1);
    } else if (s.panel == "reward") {
        if (auto* panel = Engine::Runtime::Get().FindFirst<UILootboxRewardPanel>(true)) panel->Show(SevenRewards());
    } else if (s.panel == "settings") {
        if (auto* panel = Engine::Runtime::Get().FindFirst<UISettingsPanel>(true)) panel->Show();
    }
    s.step = 2;
    return true;
}

}  // namespace Kordan::Content
