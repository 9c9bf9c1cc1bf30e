#include <fmt/format.h>

#include <ctime>

#include "combat/CombatCars.h"
#include "combat/CombatRewardConfig.h"
#include "content/data/GameSettings.h"
#include "content/data/SoundSets.h"
#include "content/scenes/GarageBuilder.h"
#include "content/scenes/Scenes.h"
#include "content/ui/LoaderBetweenBuilder.h"
#include "content/ui/LobbyPanelsBuilder.h"
#include "content/ui/LootboxScreensBuilder.h"
#include "content/ui/PopupBuilder.h"
#include "content/ui/ProgressBarBuilder.h"
#include "content/ui/UIBuild.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "garage/Constructor.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIInventory.h"
#include "garage/UILobby.h"
#include "garage/UILobbyButtons.h"
#include "lootbox/LootBoxController.h"
#include "profile/ProfileLines.h"
#include "ui/ClickListener.h"
#include "ui/UILoaderBetween.h"
#include "ui/UIManager.h"
#include "ui/UIPlayerNotices.h"
#include "ui/UIProgressSlider.h"
#include "ui/UIShowHideElement.h"

namespace Kordan::Content {
namespace {
using namespace UIBuild;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

const Color Accent{1.f, 0.604f, 0.18f, 1};

LobbySceneOptions& Options() {
    static LobbySceneOptions o;
    return o;
}

User* Profile() { return CGame::Exist() ? CGame::I()->MyUser.Get() : nullptr; }

std::string LobbyProfileLine() {
    auto* user = Profile();
    return user ? ProfileLine(*user) : "";
}

// The roulette progress bar along the lobby's top, with its title.
Plumora::UIProgressSlider* BuildLobbyProgressBar(GameObject* parent, Vec2 pos) {
    auto* bar = BuildProgressBar(parent, {0.5f, 1}, pos);
    Localised(
        Label(bar->gameObject(), "ProgressTitle", "SID_ROULETTE_PROGRESS", 30, Color::White(), {0, 62}, {760, 44}));
    return bar;
}

// Development mode: the design's name and the button that stores it, where the loot box
// row would be (a designer has no boxes): clear of the title, and it leaves with that row
// while the garage is open, so it never covers the garage's own buttons.
void BuildAdminSaveRow(GameObject* boxArea) {
    GameObject* row = Placed("AdminSaveRow", boxArea, {0.5f, 0.5f}, {0, 0}, {900, 70});
    Fill(row, {0, 0, 0, 0.6f}, false);
    // A field to type the name into, offered with a generated one.
    GameObject* field = Placed("CarNameInputField", row, {0.5f, 0.5f}, {-160, 0}, {560, 60});
    auto* back = Fill(field, {0.12f, 0.14f, 0.2f, 1}, true);
    auto* name = field->AddComponent<Engine::InputField>();
    name->targetGraphic = back;
    name->text = fmt::format("Design_{}", std::time(nullptr) % 100000);
    name->textComponent = Label(field, "Text", name->text, 34, Color::White(), {0, 0}, {540, 60}, false);
    name->textComponent->alignment = Engine::TextAnchor::MiddleLeft;
    auto* save = TextButton(row, "SaveCarToBPsButton", "SID_SAVE_BP", {0.5f, 0.5f}, {300, 0}, {280, 60}, Accent);
    Localised(save->gameObject()->GetComponentInChildren<Engine::Text>(true));
    auto* button = save->gameObject()->AddComponent<UISaveCarToBPsConfigButton>();
    button->MyButton = save;
    button->CarNameInputField = name;
}

Plumora::UIShowHideElement* Showable(GameObject* g) { return g->AddComponent<Plumora::UIShowHideElement>(); }

Engine::Button* RoundButton(GameObject* parent, const char* name, const char* art, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = Placed(name, parent, anchor, pos, size);
    auto* img = g->AddComponent<Engine::Image>();
    img->sprite = Engine::Sprites::Load(art);
    img->preserveAspect = true;
    auto* b = g->AddComponent<Engine::Button>();
    b->targetGraphic = img;
    return b;
}

// The notices the last lobby built, for the headless runs that answer them every frame.
Engine::Ref<Plumora::UIPlayerNotices>& LobbyPlayerNoticesRef() {
    static Engine::Ref<Plumora::UIPlayerNotices> notices;
    return notices;
}

// What the player must hear about the saved game, over everything else of the lobby.
void BuildPlayerNotices(GameObject* canvas) {
    using Plumora::Persistence;
    auto* notices = canvas->AddComponent<Plumora::UIPlayerNotices>();
    LobbyPlayerNoticesRef() = notices;
    for (const char* id : {Persistence::NoticeStoreRecovered, Persistence::NoticeRecordRestored,
                           Persistence::NoticeRecordLost, Persistence::NoticeSavingFailed})
        notices->Popups[id] = BuildMessagePopup(canvas, "SID_NOTICE_TITLE", id);
}
}  // namespace

Plumora::UIPlayerNotices* LobbyPlayerNotices() { return LobbyPlayerNoticesRef().Get(); }
void SetLobbySceneOptions(const LobbySceneOptions& o) { Options() = o; }
const LobbySceneOptions& GetLobbySceneOptions() { return Options(); }

void BuildLobbyScene() {
    StandaloneLocale();
    // The lobby draws only its canvas; the camera is the one the object pool places by.
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Engine::Camera>();
    CreateGaragePool();
    GameObject* canvas = ScreenCanvas("LobbyCanvas");
    canvas->tag = Plumora::UIManager::MainCanvasTag;
    GameObject* screen = Stretched("Lobby", canvas);
    Fill(screen, {0.16f, 0.2f, 0.27f, 1}, false);
    auto* lobby = screen->AddComponent<UILobby>();
    lobby->SureClearPanelRef = SureClearPanelAddress;
    lobby->InfoPanelRef = InfoPopUpAddress;

    // The lobby's own elements, behind the garage screen.
    GameObject* top = Stretched("LobbyTop", screen);
    Label(top, "Title", "KORDAN", 96, Accent, {-650, 455}, {560, 130});
    // Clear of the screen's edge; a long line in any language shrinks rather than runs off.
    auto* summary = Label(top, "Profile", "", 34, Color::White(), {-625, 375}, {610, 50}, false);
    summary->bestFit = true;
    summary->bestFitMinSize = 24;
    summary->wrap = false;  // one line: a number alone on a second line reads as a stray
    summary->text = LobbyProfileLine();
    lobby->ProgressSlider = BuildLobbyProgressBar(top, {0, -112});
    lobby->LobbyProgress = [] { return KordanStatics::GetCombatEndData(true, true).Progress; };

    // The garage screen: the car display, and the constructor once opened.
    auto* garage = BuildGarage(screen);
    lobby->UIConstr = garage;
    garage->TotalCombats = [] {
        auto* user = Profile();
        return user && user->UserStats ? user->UserStats->Get_INT(Constants::UserStats::TotalCombats) : 0;
    };

    // The loot box row in its own area; the profile line counts the parts a reward brought
    // once its panel is closed.
    GameObject* boxArea = Placed("LootBoxArea", screen, {0.5f, 0}, {-300, 150}, {1340, 260});
    auto* boxShow = Showable(boxArea);
    boxShow->bMove = true;
    boxShow->ShownPosition = {-300, 150};
    boxShow->HiddenPosition = {-300, -200};
    lobby->UILootB = boxShow;
    LootBoxController* controller = CGame::Exist() ? CGame::I()->LBCtr.Get() : nullptr;
    LootboxScreens boxes = BuildLootboxes(boxArea, canvas, controller, {0, 0});
    Engine::Ref<Engine::Text> summaryRef(summary);
    boxes.RewardPanel->CloseButton->onClick.Add(
        [summaryRef] {
            if (summaryRef) summaryRef->text = LobbyProfileLine();
        },
        summary);

    auto* play = TextButton(screen, "PlayButton", "SID_PLAY", {1, 0}, {-300, 150}, {460, 150}, Accent);
    Localised(play->gameObject()->GetComponentInChildren<Engine::Text>(true));
    play->gameObject()->AddComponent<UIPlayButton>()->MyButton = play;
    auto* playShow = Showable(play->gameObject());
    playShow->bMove = true;
    playShow->ShownPosition = {-300, 150};
    playShow->HiddenPosition = {300, 150};
    lobby->PlayButton = playShow;

    // The settings pop-up and the free part offer.
    LobbyPanels panels = BuildLobbyPanels(screen, canvas, boxes);
    panels.Settings->TermsUrl = Settings().TermsUrl;
    panels.Settings->PrivacyUrl = Settings().PrivacyUrl;
    auto* settings = RoundButton(screen, "SettingsButton", "art/ui/Gear.svg", {1, 1}, {-90, -90}, {110, 110});
    settings->onClick.Add(lobby, &UILobby::OnSettingsClick);
    lobby->EventOnSettingsClick.Add<Plumora::Panel>(panels.Settings, &Plumora::Panel::Show);
    auto* settingsShow = Showable(settings->gameObject());
    settingsShow->bScale = true;
    lobby->SettingsButton = settingsShow;

    auto* offerShow = Showable(panels.FreePart->gameObject());
    offerShow->bScale = true;
    lobby->PartForAD = offerShow;
    lobby->FreePart = panels.FreePart;
    Engine::Ref<UILobby> lobbyRef(lobby);
    panels.FreePart->ShowInfoPanel = [lobbyRef](InfoPanelType type, int seconds, const std::string& text) {
        if (auto* l = lobbyRef.Get()) l->ShowInfoPanel(type, seconds, text);
    };
    garage->UIInv->InfoPanels = panels.PartInfo;
    // The parts a box paid fly into the car, the way into the garage.
    if (garage->ClickListen) boxes.RewardPanel->BurstDestination = garage->ClickListen->gameObject();

    // The game mode and its garage manager.
    GameObject* modeGo = GameObject::Create("LobbyGameMode");
    modeGo->SetActive(false);
    auto* mode = modeGo->AddComponent<LobbyGameMode>();
    auto* constructor = GameObject::Create("Constructor", modeGo)->AddComponent<Constructor>();
    constructor->UIConstr = garage;
    mode->UI = lobby;
    mode->MyUser = Profile();
    const auto& opts = Options();
    mode->bOpenConstructorOnStart = opts.bOpenGarage;
    mode->bAdminConstructorMode = opts.bAdmin && !Profile();
    mode->AdminBlueprintsFile = opts.AdminBlueprintsFile;
    mode->Loader = BuildLoaderBetween(canvas, true);
    if (mode->bAdminConstructorMode) BuildAdminSaveRow(boxArea);
    modeGo->SetActive(true);
    BuildPlayerNotices(canvas);
    AddSceneAudio(SoundSet::Lobby);
}

}  // namespace Kordan::Content
