// Builders of the game's three scenes, registered by name with the engine.
#pragma once

namespace Kordan {
class UITermsPanel;
}

namespace Kordan::Content {
void RegisterScenes();
void BuildLoadingScene();
void BuildLobbyScene();
void BuildCombatScene();
// The terms panel the last loading scene built; nullptr once it is gone.
UITermsPanel* LoadingTermsPanel();
}  // namespace Kordan::Content
