#include "content/GameSession.h"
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
    AddSceneAudio(SoundSet::Lobby);
}

}  // namespace Kordan::Content
