#include "core/Constants.h"
#include "content/data/SoundSets.h"
#include "content/scenes/LobbyBoxRowBuilder.h"
#include "garage/LobbyArrival.h"
#include "garage/LobbyPlayAction.h"
#include "lootbox/LootBoxController.h"
#include "content/scenes/Scenes.h"
#include "content/ui/LoaderBetweenBuilder.h"
#include "content/ui/UIBuild.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "profile/ProfileLines.h"
#include "ui/UIManager.h"

namespace Kordan::Content {
namespace {
using namespace UIBuild;
using Engine::GameObject;

std::string LobbyProfileLine() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "";
    return ProfileLine(*CGame::I()->MyUser);
}
}  // namespace

void BuildLobbyScene() {
    GameObject* canvas = ScreenCanvas("LobbyCanvas");
    canvas->tag = Plumora::UIManager::MainCanvasTag;
    GameObject* screen = Stretched("Lobby", canvas);
    Fill(screen, {0.16f, 0.2f, 0.27f, 1}, false);
    Label(screen, "Title", "KORDAN", 150, {1.f, 0.604f, 0.18f, 1}, {0, 360}, {1500, 220});
    auto* summary = Label(screen, "Profile", "", 44, Engine::Color::White(), {0, 215}, {1600, 70}, false);
    // One widget per slot of the player's row (none when the lobby runs without the game).
    const int slots = CGame::Exist() && CGame::I()->LBCtr
                          ? static_cast<int>(CGame::I()->LBCtr->PlayerBoxes.Slots.size())
                          : 0;
    auto* boxes = BuildLobbyBoxRow(screen, slots, {0, -20});
    if (CGame::Exist()) boxes->Controller = CGame::I()->LBCtr;
    boxes->ProfileLabel = summary;
    boxes->ProfileText = LobbyProfileLine;
    boxes->RewardLabel = Label(screen, "Reward", "", 38, {0.45f, 0.85f, 0.35f, 1}, {0, 140}, {1600, 60});
    auto* arrival = screen->AddComponent<LobbyArrival>();
    arrival->Summary = summary;
    arrival->ProfileText = LobbyProfileLine;
    arrival->Loader = BuildLoaderBetween(canvas, true);
    auto* play = TextButton(screen, "PlayButton", "SID_PLAY", {0.5f, 0}, {0, 200}, {560, 150}, {1.f, 0.604f, 0.18f, 1});
    Localised(play->gameObject()->GetComponentInChildren<Engine::Text>(true));
    auto* action = play->gameObject()->AddComponent<LobbyPlayAction>();
    action->Loader = arrival->Loader;
    play->onClick.Add(action, &LobbyPlayAction::Play);
    AddSceneAudio(SoundSet::Lobby);
}

}  // namespace Kordan::Content
