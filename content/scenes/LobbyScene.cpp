#include "content/GameSession.h"
#include "core/Constants.h"
#include "content/data/SoundSets.h"
#include "content/scenes/Scenes.h"
#include "content/ui/LoaderBetweenBuilder.h"
#include "content/ui/UIBuild.h"
#include "engine/ui/UI.h"
#include "ui/UIManager.h"

namespace Kordan::Content {
namespace {
using namespace UIBuild;
using Engine::GameObject;

// Until the garage exists, the lobby uncovers itself and shows the player's profile.
class LobbyArrival : public Engine::Component {
public:
    Engine::Ref<Plumora::UILoaderBetween> Loader;
    Engine::Ref<Engine::Text> Summary;
    void Start() override {
        if (Summary) Summary->text = ProfileSummary();
        if (Loader) Loader->Hide(nullptr, false);
    }
};

// The lobby's play action: the transition screen covers the lobby, then the combat loads.
// A second tap while it covers changes nothing.
class LobbyPlayAction : public Engine::Component {
public:
    Engine::Ref<Plumora::UILoaderBetween> Loader;
    void Play() {
        if (bPlaying) return;
        bPlaying = true;
        auto load = [] { Engine::SceneManager::LoadScene(Constants::Scenes::Combat); };
        if (Loader)
            Loader->Show(load, false);
        else
            load();
    }

private:
    bool bPlaying = false;
};
}  // namespace

void BuildLobbyScene() {
    GameObject* canvas = ScreenCanvas("LobbyCanvas");
    canvas->tag = Plumora::UIManager::MainCanvasTag;
    GameObject* screen = Stretched("Lobby", canvas);
    Fill(screen, {0.16f, 0.2f, 0.27f, 1}, false);
    Label(screen, "Title", "KORDAN", 150, {1.f, 0.604f, 0.18f, 1}, {0, 250}, {1500, 220});
    auto* summary = Label(screen, "Profile", "", 44, Engine::Color::White(), {0, 20}, {1600, 90}, false);
    auto* arrival = screen->AddComponent<LobbyArrival>();
    arrival->Summary = summary;
    arrival->Loader = BuildLoaderBetween(canvas, true);
    auto* play = TextButton(screen, "PlayButton", "SID_PLAY", {0.5f, 0}, {0, 200}, {560, 150}, {1.f, 0.604f, 0.18f, 1});
    Localised(play->gameObject()->GetComponentInChildren<Engine::Text>(true));
    auto* action = play->gameObject()->AddComponent<LobbyPlayAction>();
    action->Loader = arrival->Loader;
    play->onClick.Add(action, &LobbyPlayAction::Play);
    AddSceneAudio(SoundSet::Lobby);
}

}  // namespace Kordan::Content
