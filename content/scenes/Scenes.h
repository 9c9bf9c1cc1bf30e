// Builders of the game's three scenes, registered by name with the engine.
#pragma once
#include <string>

namespace Kordan {
class UITermsPanel;
}
namespace Plumora {
class UIPlayerNotices;
}

namespace Kordan::Content {
// The debug screen of the day's tasks and the reward road (`kordan --tasks`).
inline constexpr const char* TasksScene = "Tasks";

void RegisterScenes();
void BuildLoadingScene();
void BuildLobbyScene();
void BuildCombatScene();
void BuildTasksScene();
// A scene started on its own (no game object, so no language) brings its own: the run's
// language (--lang), else the saved one, else the device's; its labels are relabelled once
// the table has loaded. Does nothing when the game or a language is there.
void StandaloneLocale();
// The terms panel the last loading scene built; nullptr once it is gone.
UITermsPanel* LoadingTermsPanel();
// The saved game's notices of the last lobby built; nullptr once it is gone.
Plumora::UIPlayerNotices* LobbyPlayerNotices();

// How the next lobby starts: with the constructor open (as a tap on the car would), and in
// the development mode (only when the lobby runs without the game), whose designs are
// written to AdminBlueprintsFile.
struct LobbySceneOptions {
    bool bOpenGarage = false;
    bool bAdmin = false;
    std::string AdminBlueprintsFile;
};
void SetLobbySceneOptions(const LobbySceneOptions& Options);
const LobbySceneOptions& GetLobbySceneOptions();
}  // namespace Kordan::Content
