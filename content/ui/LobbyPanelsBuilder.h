// The lobby's small panels laid out: the settings pop-up with the button that opens it, the
// free spare part offer, and the spare part description pop-ups of the inventory.
#pragma once
#include "content/ui/LootboxScreensBuilder.h"
#include "engine/Engine.h"
#include "lootbox/UIGetPartForAd.h"
#include "ui/UISettingsPanel.h"
#include "ui/UISparePartInfoPanels.h"

namespace Kordan::Content {

// Address of the spare part description pop-up's template.
inline constexpr const char* SparePartPopupAddress = "UI/SparePartPopup";

struct LobbyPanels {
    UISettingsPanel* Settings = nullptr;
    UIGetPartForAd* FreePart = nullptr;
    UISparePartInfoPanels* PartInfo = nullptr;
};

// The settings pop-up, hidden, as the last child of canvas (its terms and privacy addresses
// are the game's settings, set by the scene).
UISettingsPanel* BuildSettingsPanel(Engine::GameObject* canvas);
// Registers the templates these panels instantiate by address.
void RegisterLobbyPanelTemplates();
// Everything above on the lobby: the settings pop-up (the lobby's settings button opens it),
// the free part offer on screen's right side; the offer shows what it gave on the reward panel.
LobbyPanels BuildLobbyPanels(Engine::GameObject* screen, Engine::GameObject* canvas, const LootboxScreens& Boxes);

}  // namespace Kordan::Content
