// Builders of the game's three scenes, registered by name with the engine.
#pragma once

namespace Kordan::Content {
void RegisterScenes();
void BuildLoadingScene();
void BuildLobbyScene();
void BuildCombatScene();
}  // namespace Kordan::Content
