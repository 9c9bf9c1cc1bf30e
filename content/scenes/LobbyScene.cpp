#include "core/Constants.h"
#include "content/data/GameSettings.h"
#include "content/data/SoundSets.h"
#include "garage/LobbyArrival.h"
#include "garage/LobbyPlayAction.h"
#include "lootbox/LootBoxController.h"
#include "content/scenes/Scenes.h"
#include "content/ui/LoaderBetweenBuilder.h"
#include "content/ui/LobbyPanelsBuilder.h"
#include "content/ui/LootboxScreensBuilder.h"
#include "content/ui/PopupBuilder.h"
#include "content/ui/UIBuild.h"
#include "engine/ui/UI.h"
#include "core/Persistence.h"
#include "game/CGame.h"
#include "profile/ProfileLines.h"
#include "ui/UIManager.h"
#include "ui/UIPlayerNotices.h"

namespace Kordan::Content {
namespace {
using namespace UIBuild;
using Engine::GameObject;

std::string LobbyProfileLine() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "";
    return ProfileLine(*CGame::I()->MyUser);
}

// What the player must hear about the saved game, over everything else of the lobby.
void BuildPlayerNotices(GameObject* canvas) {
    using Plumora::Persistence;
    auto* notices = canvas->AddComponent<Plumora::UIPlayerNotices>();
    for (const char* id : {Persistence::NoticeStoreRecovered, Persistence::NoticeRecordRestored,
                           Persistence::NoticeRecordLost, Persistence::NoticeSavingFailed})
        notices->Popups[id] = BuildMessagePopup(canvas, "SID_NOTICE_TITLE", id);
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
    LootBoxController* controller = CGame::Exist() ? CGame::I()->LBCtr.Get() : nullptr;
    LootboxScreens boxes = BuildLootboxes(screen, canvas, controller, {0, -20});
    // The profile line counts the parts a reward brought once its panel is closed.
    Engine::Ref<Engine::Text> summaryRef(summary);
    boxes.RewardPanel->CloseButton->onClick.Add([summaryRef] {
        if (summaryRef) summaryRef->text = LobbyProfileLine();
    }, summary);
    // Settings and the free part offer: stand-in buttons until the garage screen has its own.
    LobbyPanels panels = BuildLobbyPanels(screen, canvas, boxes);
    panels.Settings->TermsUrl = Settings().TermsUrl;
    panels.Settings->PrivacyUrl = Settings().PrivacyUrl;
    auto* arrival = screen->AddComponent<LobbyArrival>();
    arrival->Summary = summary;
    arrival->ProfileText = LobbyProfileLine;
    arrival->Loader = BuildLoaderBetween(canvas, true);
    auto* play = TextButton(screen, "PlayButton", "SID_PLAY", {0.5f, 0}, {0, 200}, {560, 150}, {1.f, 0.604f, 0.18f, 1});
    Localised(play->gameObject()->GetComponentInChildren<Engine::Text>(true));
    auto* action = play->gameObject()->AddComponent<LobbyPlayAction>();
    action->Loader = arrival->Loader;
    play->onClick.Add(action, &LobbyPlayAction::Play);
    BuildPlayerNotices(canvas);
    AddSceneAudio(SoundSet::Lobby);
}

}  // namespace Kordan::Content
