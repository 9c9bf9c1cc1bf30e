#include "car/CarBlueprintsProvider.h"
#include "content/data/ConfigAssets.h"
#include "content/data/LootBoxAssets.h"
#include "content/data/SoundSets.h"
#include "content/scenes/Scenes.h"
#include "core/CGame.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "core/LoadingGameMode.h"
#include "core/User.h"
#include "lootbox/LootBoxController.h"
#include "services/AnalyticsManager.h"
#include "services/Audio.h"
#include "services/CNotifications.h"
#include "ui/UITermsPanel.h"

namespace Kordan::Content {
using Engine::GameObject;

void BuildLoadingScene() {
    // The services first, CGame last: its Init looks them up among its children.
    auto* game = GameObject::Create("CGame");
    auto* user = GameObject::Create("User", game);
    user->AddComponent<Plumora::Stats>();
    user->AddComponent<User>();
    auto* boxes = GameObject::Create("LootBoxController", game)->AddComponent<LootBoxController>();
    boxes->Data = LoadLootBoxConfig(LootBoxConfigAddress);
    SetUpCarBlueprintsProvider(*GameObject::Create("CarBlueprintsProvider", game)->AddComponent<CarBlueprintsProvider>());
    GameObject::Create("Locale", game)->AddComponent<Plumora::Locale>();
    GameObject::Create("Audio", game)->AddComponent<Plumora::Audio>();
    GameObject::Create("Notifications", game)->AddComponent<CNotifications>();
    auto* analytics = GameObject::Create("Analytics", game);
    analytics->AddComponent<Engine::AnalyticsReporter>();
    analytics->AddComponent<AnalyticsManager>();
    game->AddComponent<CGame>();

    auto* terms = GameObject::Create("TermsPanel");
    auto* panel = terms->AddComponent<UITermsPanel>();
    terms->SetActive(false);

    auto* mode = GameObject::Create("LoadingGameMode")->AddComponent<LoadingGameMode>();
    mode->TermsPanel = panel;
}

void BuildLobbyScene() {
    // The garage screen comes with the lobby; until then the scene only marks arrival.
    GameObject::Create("Lobby");
    AddSceneAudio(SoundSet::Lobby);
}

void BuildCombatScene() {
    GameObject::Create("Combat");
    AddSceneAudio(SoundSet::Combat);
}

void RegisterScenes() {
    Engine::SceneManager::Register(Constants::Scenes::Loading, BuildLoadingScene);
    Engine::SceneManager::Register(Constants::Scenes::Lobby, BuildLobbyScene);
    Engine::SceneManager::Register(Constants::Scenes::Combat, BuildCombatScene);
}

}  // namespace Kordan::Content
