// The debug screen of the day's tasks and the reward road (`kordan --tasks`): a task row per
// task of the day's set and a road row per level, each with its claim button, and a way back
// to the lobby. The game starts the scene's task master when the scene becomes active.
#include "content/scenes/Scenes.h"
#include "content/ui/UIBuild.h"
#include "core/Constants.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "progression/UITasksScreen.h"
#include "ui/UIManager.h"

namespace Kordan::Content {
using namespace Engine;
using namespace UIBuild;

namespace {
// Row counts are fixed here, and BuildTasksScene makes exactly this many rows per list, so a
// longer day's set or road needs a larger number and enough room below the last row.
constexpr int kTaskRows = 4;
constexpr int kRoadRows = 6;
const Color kRowColor{0.22f, 0.27f, 0.36f, 1};
const Color kAccent{1.f, 0.62f, 0.1f, 1};
const Color kClaimColor{0.2f, 0.55f, 0.3f, 1};

// Builds one row, 860 by 96, centred in its column at height y, and returns pointers to its parts
// for the screen to fill. The label covers x from -410 to 170. Status and Claim are both centred
// at x 305, so they share one spot and overlap while both are visible.
Plumora::UITasksScreen::Row BuildRow(GameObject* column, const char* name, float y) {
    Plumora::UITasksScreen::Row row;
    GameObject* g = Placed(name, column, {0.5f, 0.5f}, {0, y}, {860, 96});
    Fill(g, kRowColor, false);
    row.Root = g;
    auto* label = Label(g, "Text", "", 34, Color::White(), {-120, 0}, {580, 84}, false);
    label->alignment = TextAnchor::MiddleLeft;
    label->bestFit = true;
    label->bestFitMinSize = 20;
    row.Label = label;
    auto* status = Label(g, "Status", "", 30, {0.8f, 0.84f, 0.9f, 1}, {305, 0}, {220, 84}, false);
    status->bestFit = true;
    status->bestFitMinSize = 18;
    row.Status = status;
    auto* claim = TextButton(g, "Claim", "SID_TASK_CLAIM", {0.5f, 0.5f}, {305, 0}, {220, 76}, kClaimColor);
    // Localised hands the text component back, which lets bestFit be set on the button's caption
    // in the same statement.
    Localised(claim->gameObject()->GetComponentInChildren<Text>(true))->bestFit = true;
    row.Claim = claim;
    return row;
}
}  // namespace

void BuildTasksScene() {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Engine::Camera>();
    GameObject* canvas = ScreenCanvas("TasksCanvas");
    canvas->tag = Plumora::UIManager::MainCanvasTag;
    GameObject* screen = Stretched("Tasks", canvas);
    Fill(screen, {0.16f, 0.2f, 0.27f, 1}, false);
    auto* ui = screen->AddComponent<Plumora::UITasksScreen>();

    Localised(Label(screen, "TasksTitle", "SID_TASKS_TITLE", 56, kAccent, {-460, 440}, {860, 90}));
    Localised(Label(screen, "RoadTitle", "SID_ROAD_TITLE", 56, kAccent, {460, 440}, {860, 90}));
    ui->RoadSummary = Label(screen, "RoadPoints", "", 36, Color::White(), {460, 370}, {860, 56}, false);

    GameObject* tasks = Placed("TaskList", screen, {0.5f, 0.5f}, {-460, 0}, {860, 700});
    // Rows step down by 112 from y 250, which leaves a gap of 16 between rows 96 high: 250, 138,
    // 26, -86. The push order is the top to bottom order on screen.
    for (int i = 0; i < kTaskRows; ++i) ui->TaskRows.push_back(BuildRow(tasks, "TaskRow", 250.f - 112.f * i));
    GameObject* road = Placed("RoadList", screen, {0.5f, 0.5f}, {460, 0}, {860, 700});
    for (int i = 0; i < kRoadRows; ++i) ui->RoadRows.push_back(BuildRow(road, "RoadRow", 250.f - 112.f * i));

    auto* back = TextButton(screen, "Back", "SID_TASKS_BACK", {0.5f, 0.5f}, {0, -460}, {420, 100}, kAccent);
    Localised(back->gameObject()->GetComponentInChildren<Text>(true));
    back->onClick.Add([] { Engine::SceneManager::LoadScene(Constants::Scenes::Lobby); }, ui);

    // The screen gets the granting step as a callback, so it needs no direct link to the game
    // object. When no CGame exists the callback does nothing and the item is not granted.
    ui->GrantReward = [](const ItemPtr& I) {
        if (CGame::Exist()) CGame::I()->GrantReward(I);
    };
}

}  // namespace Kordan::Content
