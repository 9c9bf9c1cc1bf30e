/*
 * Builds the loading scene and registers the game's scene builders by name. The scene goes up in
 * three stages: the CGame object with its services as children, then the canvas with logo,
 * progress bar and terms panel, and last the LoadingGameMode, which is handed the panel and the
 * bar. The panel is also kept in a static reference, which each new build overwrites and
 * LoadingTermsPanel reads.
 */
#include "content/data/ConfigAssets.h"
#include "content/data/GameSettings.h"
#include "content/data/LootBoxAssets.h"
#include "content/scenes/Scenes.h"
#include "content/ui/LoaderBetweenBuilder.h"
#include "content/ui/UIBuild.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "game/LoadingGameMode.h"
#include "lootbox/LootBoxController.h"
#include "profile/CarBlueprintsProvider.h"
#include "profile/User.h"
#include "progression/TaskConfigSO.h"
#include "services/AnalyticsManager.h"
#include "services/Audio.h"
#include "services/CNotifications.h"
#include "ui/LocalisedWhenReady.h"
#include "ui/UIManager.h"
#include "ui/UITermsPanel.h"

namespace Kordan::Content {

namespace {
// The terms panel this scene built, for the headless runs that answer it.
Engine::Ref<UITermsPanel>& LoadingTermsPanelRef() {
    // Created on the first call and kept between scenes, so it holds nothing until a loading scene
    // has been built.
    static Engine::Ref<UITermsPanel> panel;
    return panel;
}
}  // namespace

UITermsPanel* LoadingTermsPanel() { return LoadingTermsPanelRef().Get(); }
using Engine::GameObject;
using Engine::RectTransform;

namespace {
using namespace UIBuild;

// Empties the label and leaves the string ID with a LocalisedWhenReady on the same object, so the
// player sees a blank rather than a raw ID until the text is filled in.
Engine::Text* LocalisedLater(Engine::Text* label, std::string sid) {
    auto* l = label->gameObject()->AddComponent<LocalisedWhenReady>();
    l->Sid = std::move(sid);
    l->Label = label;
    label->text.clear();
    return label;
}
const Engine::Color kOrange{1.f, 0.604f, 0.18f, 1};
// The terms window takes only the red, green and blue from here and sets its own alpha of 1.
const Engine::Color kPanel{0.11f, 0.13f, 0.17f, 0.97f};

// The bar along the bottom of the loading screen.
Engine::Slider* BuildLoadingSlider(GameObject* screen) {
    GameObject* bar = Placed("LoadingSlider", screen, {0.5f, 0}, {0, 150}, {1100, 36});
    Fill(bar, {0, 0, 0, 0.55f}, false);
    GameObject* fill = Stretched("Fill", bar);
    Fill(fill, kOrange, false);
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->fillRect = Engine::RectTransform::Of(fill);
    slider->interactable = false;  // shows progress; the player cannot drag it
    // Set after fillRect, so the bar starts out empty instead of showing a full-width fill.
    slider->SetValue(0);
    // Below the terms panel's window, so that the panel never cuts through it.
    LocalisedLater(Label(screen, "LoadingText", "", 44, Engine::Color::White(), {0, -450}, {1000, 70}), "SID_LOADING");
    return slider;
}

UITermsPanel* BuildTermsPanel(GameObject* canvas) {
    GameObject* root = Stretched("TermsPanel", canvas);
    // Switched off before the components are added, so the panel is fully wired before it is ever
    // active.
    root->SetActive(false);
    Fill(root, {0, 0, 0, 0.6f}, true);  // nothing behind it can be tapped
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    // Transparent as well as inactive: showing the panel takes both switching it on and raising
    // this alpha, which it reaches through CGroup.
    group->alpha = 0;
    // Centred and 660 high, the window ends at y -330; the loading text, 70 high around -450,
    // starts at -415, 85 units further down.
    GameObject* box = Placed("Window", root, {0.5f, 0.5f}, {0, 0}, {1150, 660});
    Fill(box, {kPanel.r, kPanel.g, kPanel.b, 1}, true);  // the logo behind must not show through the text
    auto* title = Localised(Label(box, "Title", "SID_TERMS_TITLE", 64, kOrange, {0, 230}, {1020, 100}));
    title->bestFit = true;  // one line in every language
    title->bestFitMinSize = 40;
    title->wrap = false;
    auto* text =
        Localised(Label(box, "Text", "SID_TERMS_TEXT", 40, Engine::Color::White(), {0, 60}, {1000, 220}, false));
    text->wrap = true;
    auto* panel = root->AddComponent<UITermsPanel>();
    panel->CGroup = group;
    panel->TermsUrl = Settings().TermsUrl;
    // The one link of the panel: the terms, in the system's browser; the player stays here.
    auto* terms =
        TextButton(box, "TermsLink", "SID_TERMS", {0.5f, 0.5f}, {0, -100}, {640, 100}, {0.25f, 0.3f, 0.4f, 1});
    auto* termsLabel = Localised(terms->gameObject()->GetComponentInChildren<Engine::Text>(true));
    termsLabel->fontSize = 40;
    // Keeps the text 20 units off the sides and 4 off the top and bottom: 600 by 92 of the 640 by
    // 100 button.
    RectTransform::Of(termsLabel->gameObject())->SetOffsets({20, 4}, {-20, -4});
    terms->onClick.Add(panel, &UITermsPanel::OnTermsClick);
    auto* accept = TextButton(box, "Accept", "SID_ACCEPT", {0.5f, 0.5f}, {0, -240}, {520, 110}, kOrange);
    Localised(accept->gameObject()->GetComponentInChildren<Engine::Text>(true));
    accept->onClick.Add(panel, &UITermsPanel::OnAcceptClick);
    return panel;
}
}  // namespace

void BuildLoadingScene() {
    // The services first, CGame last: its Init looks them up among its children.
    auto* game = GameObject::Create("CGame");
    auto* user = GameObject::Create("User", game);
    user->AddComponent<Plumora::Stats>();
    user->AddComponent<User>();
    auto* boxes = GameObject::Create("LootBoxController", game)->AddComponent<LootBoxController>();
    boxes->Data = LoadLootBoxConfig(LootBoxConfigAddress);
    SetUpCarBlueprintsProvider(
        *GameObject::Create("CarBlueprintsProvider", game)->AddComponent<CarBlueprintsProvider>());
    GameObject::Create("Locale", game)->AddComponent<Plumora::Locale>();
    GameObject::Create("Audio", game)->AddComponent<Plumora::Audio>();
    GameObject::Create("Notifications", game)->AddComponent<CNotifications>();
    auto* analytics = GameObject::Create("Analytics", game);
    analytics->AddComponent<Engine::AnalyticsReporter>();
    analytics->AddComponent<AnalyticsManager>();
    // TaskConfig is assigned once AddComponent has returned, so code that runs inside AddComponent
    // cannot read it yet.
    game->AddComponent<CGame>()->TaskConfig = LoadConfigAsset<Plumora::TaskConfigSO>(ConfigAddress::Tasks);
    // A root object of its own, unlike the services above, which are children of CGame.
    GameObject::Create("UIManager")->AddComponent<Plumora::UIManager>();

    GameObject* canvas = ScreenCanvas("LoadingCanvas");
    canvas->tag = Plumora::UIManager::MainCanvasTag;
    GameObject* screen = Stretched("LoadingScreen", canvas);
    Picture(screen, "Background", "art/ui/loader_background.svg", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    // Found by the name given to Picture, so the two must match; stretching replaces the fixed
    // 1920 by 1080 with the size of the screen.
    RectTransform::Of(screen->FindChild("Background"))->Stretch();
    // The same word 8 units right of and below the logo at (0, 100), built first so that the logo
    // lies over it.
    Label(screen, "LogoShadow", "KORDAN", 220, {0, 0, 0, 0.55f}, {8, 92}, {1500, 300});
    Label(screen, "Logo", "KORDAN", 220, kOrange, {0, 100}, {1500, 300});
    Engine::Slider* slider = BuildLoadingSlider(screen);
    UITermsPanel* panel = BuildTermsPanel(canvas);
    LoadingTermsPanelRef() = panel;
    BuildLoaderBetween(canvas, false);

    // Made last, because it needs the panel and slider built above.
    auto* mode = GameObject::Create("LoadingGameMode")->AddComponent<LoadingGameMode>();
    mode->TermsPanel = panel;
    mode->LoadingSlider = slider;
}

// Hands over the builder functions without running them; a scene's name must be registered here
// before it can be loaded by that name.
void RegisterScenes() {
    Engine::SceneManager::Register(Constants::Scenes::Loading, BuildLoadingScene);
    Engine::SceneManager::Register(Constants::Scenes::Lobby, BuildLobbyScene);
    Engine::SceneManager::Register(Constants::Scenes::Combat, BuildCombatScene);
    Engine::SceneManager::Register(TasksScene, BuildTasksScene);
}

}  // namespace Kordan::Content
