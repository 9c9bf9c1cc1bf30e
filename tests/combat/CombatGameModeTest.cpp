#include "combat/CombatGameMode.h"

#include <cmath>
#include <vector>

#include "combat/UICombat.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "lootbox/LootBoxController.h"
#include "profile/CarBlueprintsProvider.h"
#include "support/CombatFixture.h"
#include "vehicle/UISparePartBase.h"

using namespace Engine;
using Kordan::Car;
using Kordan::CGame;

namespace {

class CombatGameModeTest : public TestSupport::CombatFixture {
protected:
    static int BoxesInSlots() {
        auto& slots = CGame::I()->LBCtr->PlayerBoxes.Slots;
        return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](auto& b) { return b != nullptr; }));
    }
};

// ------------------------------------------------------------------ the scene on its own

TEST_F(CombatGameModeTest, OnItsOwnItFightsTheTestCarsMirroredOnTheMarkersAfterAFrozenStart) {
    Boot(Constants::Scenes::Combat);
    int starts = 0;
    Vec2 enemyCentreAtStart, enemyMarker;
    bool simulatedAtStart = true;
    ASSERT_TRUE(StepUntil([] { return mode() != nullptr; }));
    mode()->EventOnCombatStart.Add([&] {
        ++starts;
        enemyCentreAtStart = car(1)->GetCenter();
        enemyMarker = mode()->Env->GetPlayerPos(1);
    });
    ASSERT_TRUE(StepUntil([&] { return starts > 0; }));
    simulatedAtStart = Simulated(car(0)) || Simulated(car(1));
    const double frozenAt = Time::TimeSinceLevelLoad();

    EXPECT_EQ(mode()->CarsData[0]->UID, "TestPlayerCar");
    EXPECT_EQ(mode()->CarsData[1]->UID, "TestEnemyCar");
    EXPECT_LT(car(1)->gameObject()->Local().scale.x, 0);
    EXPECT_GT(car(0)->gameObject()->Local().scale.x, 0);
    EXPECT_NEAR(enemyCentreAtStart.x, enemyMarker.x, 1e-3f);
    EXPECT_NEAR(enemyCentreAtStart.y, enemyMarker.y, 1e-3f);
    EXPECT_FALSE(simulatedAtStart);
    auto* cam = mode()->CCam.Get();
    EXPECT_EQ(cam->StartVCam->priority, 10);

    ASSERT_TRUE(StepUntil([] { return mode()->IsFighting(); }));
    EXPECT_NEAR(Time::TimeSinceLevelLoad() - frozenAt, 0.5, 0.04);
    EXPECT_TRUE(Simulated(car(0)));
    EXPECT_TRUE(Simulated(car(1)));
    EXPECT_EQ(cam->StartVCam->priority, 0);
    EXPECT_EQ(cam->CombatVCam->priority, 10);
    EXPECT_EQ(cam->TGroup->Targets().size(), 2u);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Events().empty());  // no game core: nothing is reported
}

TEST_F(CombatGameModeTest, OnItsOwnOkRestartsTheCombat) {
    Boot(Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }));
    int combatLoads = 0;
    auto id = SceneManager::SceneLoaded().Add([&](Scene s) { combatLoads += s.name == Constants::Scenes::Combat; });
    KillPilot(car(1));
    // On its own the combat pays the roulette combat's box: the roulette comes first.
    Tap("RouletteNoThanksButton");
    Tap("OKButton");
    EXPECT_TRUE(StepUntil([&] { return combatLoads == 1; }, 300));
    SceneManager::SceneLoaded().Remove(id);
    EXPECT_EQ(ActiveScene(), Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return mode() != nullptr; }));
    EXPECT_FALSE(mode()->IsCombatOver());
    // The scene brings its own language, also after a restart: no control shows a text id.
    auto label = [](const char* name) {
        auto* g = Engine::GameObject::Find(name);
        auto* t = g ? g->GetComponentInChildren<Engine::Text>(true) : nullptr;
        return t ? t->text : std::string("<none>");
    };
    ASSERT_TRUE(StepUntil([&] { return label("LeaveButton") == "Leave"; }, 30)) << label("LeaveButton");
    EXPECT_EQ(label("AutopilotButton"), "Autopilot");
}

// ------------------------------------------------------------------ the end of a combat

TEST_F(CombatGameModeTest, AWonFirstCombatCountsPaysAndReportsLevelZero) {
    BootToLobby();
    PlayToFight();
    int ends = 0;
    mode()->EventOnCombatEnd.Add([&](const Kordan::CombatEndData&) { ++ends; });
    KillPilot(car(1));
    EXPECT_TRUE(mode()->IsCombatOver());
    EXPECT_TRUE(mode()->CED.bWin);
    ASSERT_TRUE(mode()->CED.CanClaim());
    EXPECT_EQ(mode()->CED.RewardItem->Type, "LootBox");
    EXPECT_EQ(mode()->CED.Progress->Amount, 1);
    EXPECT_EQ(Stat("TotalCombats"), 1);
    EXPECT_EQ(Stat("TotalWins"), 1);
    auto& history = CGame::I()->CarProvider->Data.UsersCarHistory;
    ASSERT_TRUE(history);
    EXPECT_EQ(history->size(), 1u);

    // The result opens two seconds later.
    auto* result = GameObject::Find("ResultPanel");
    EXPECT_EQ(result, nullptr);
    Step(115);
    EXPECT_EQ(GameObject::Find("ResultPanel"), nullptr);
    Step(10);
    ASSERT_NE(GameObject::Find("ResultPanel"), nullptr);
    EXPECT_EQ(GameObject::Find("ResultLabel")->GetComponent<Text>()->text, "YOU WIN!");
    EXPECT_FALSE(Simulated(car(0)));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{R"(level_start {"lvl":0})", R"(level_end {"lvl":0,"result":"win"})"}));
    // The scene carries the rate-us controller; the first combat is too early to ask.
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to find Rate Us Controller component!"), 0);
    EXPECT_EQ(GameObject::Find("UIRateUs"), nullptr);

    // OK: the box takes a slot and starts opening, the lobby comes back.
    const int boxes = BoxesInSlots();
    Tap("OfferCancelButton");  // the box is not opened now: it goes to its slot
    Tap("OKButton");
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    EXPECT_EQ(BoxesInSlots(), boxes + 1);
}

TEST_F(CombatGameModeTest, ALostCombatCountsOnlyTheCombatAndStillPays) {
    BootToLobby();
    PlayToFight();
    KillPilot(car(0));
    EXPECT_FALSE(mode()->CED.bWin);
    EXPECT_TRUE(mode()->CED.CanClaim());
    EXPECT_EQ(Stat("TotalCombats"), 1);
    EXPECT_EQ(Stat("TotalWins"), 0);
    EXPECT_FALSE(CGame::I()->CarProvider->Data.UsersCarHistory &&
                 !CGame::I()->CarProvider->Data.UsersCarHistory->empty());
    Tap("OfferCancelButton");
    ASSERT_TRUE(StepUntilTappable("OKButton"));
    EXPECT_EQ(GameObject::Find("ResultLabel")->GetComponent<Text>()->text, "YOU LOSE");
    EXPECT_EQ(Events().back(), R"(level_end {"lvl":0,"result":"lose"})");
}

TEST_F(CombatGameModeTest, BothPilotsDyingInOneStepEndTheCombatOnceByTheFirstDeath) {
    struct Case {
        int firstDead;
        bool bWin;
    };
    for (Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.firstDead);
        Runtime::Get().Reset();
        Prefs::DeleteAll();
        BootToLobby();
        PlayToFight();
        int ends = 0;
        mode()->EventOnCombatEnd.Add([&](const Kordan::CombatEndData&) { ++ends; });
        KillPilot(car(c.firstDead));
        KillPilot(car(1 - c.firstDead));
        Step(130);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(mode()->CED.bWin, c.bWin);
        EXPECT_EQ(Stat("TotalCombats"), 1);
        EXPECT_EQ(Stat("TotalWins"), c.bWin ? 1 : 0);
        EXPECT_EQ(Events().back(), std::string(R"(level_end {"lvl":0,"result":")") + (c.bWin ? "win" : "lose") + "\"}");
        EXPECT_EQ(log->Count(LogLevel::Error, "Bad combat state!"), 0);
    }
}

// ------------------------------------------------------------------ leaving

TEST_F(CombatGameModeTest, LeavingCountsNothingReportsLeftAndReturnsBehindTheTransitionScreen) {
    BootToLobby();
    const int boxes = BoxesInSlots();
    PlayToFight();
    Tap("LeaveButton");
    ASSERT_NE(GameObject::Find("LeavePanel"), nullptr);
    EXPECT_FALSE(Simulated(car(0)));
    EXPECT_FALSE(Simulated(car(1)));
    EXPECT_FALSE(mode()->Env->SideBorders[0]->bMoving);

    Ref<Car> enemy = car(1);
    Tap("ExitButton");
    EXPECT_TRUE(mode()->IsCombatOver());
    EXPECT_TRUE(mode()->CState->bLeaveFlag);
    EXPECT_EQ(GameObject::Find("LeavePanel"), nullptr);
    EXPECT_TRUE(mode()->Loader->gameObject()->ActiveSelf());  // covering on the way out
    EXPECT_FALSE(Simulated(enemy.Get()));                     // the combat stays paused
    EXPECT_EQ(Events().back(), R"(level_end {"lvl":0,"result":"left"})");

    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    EXPECT_EQ(Stat("TotalCombats"), 0);
    EXPECT_EQ(Stat("TotalWins"), 0);
    EXPECT_EQ(BoxesInSlots(), boxes);

    // The next combat is level 0 again.
    PlayToFight();
    EXPECT_EQ(Events().back(), R"(level_start {"lvl":0})");
}

TEST_F(CombatGameModeTest, LeavingAfterAPilotDiedChangesNothing) {
    BootToLobby();
    PlayToFight();
    KillPilot(car(1));
    Tap("LeaveButton");  // during the two seconds before the result
    EXPECT_EQ(GameObject::Find("LeavePanel"), nullptr);
    mode()->OnCombatLeave();
    EXPECT_FALSE(mode()->CState->bLeaveFlag);
    const int boxes = BoxesInSlots();
    Tap("OfferCancelButton");
    Tap("OKButton");
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    EXPECT_EQ(BoxesInSlots(), boxes + 1);
    EXPECT_EQ(Stat("TotalWins"), 1);
}

TEST_F(CombatGameModeTest, ACombatWithoutThePlayersCarCanStillBeLeft) {
    BootToLobby();
    CGame::I()->MyUser->Data.UserCar = Kordan::FCar();  // nothing to fight with
    Tap("PlayButton");
    ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }, 1200));
    Tap("LeaveButton");
    Tap("ExitButton");
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    EXPECT_EQ(Stat("TotalCombats"), 0);
    EXPECT_EQ(Events().back(), R"(level_end {"lvl":0,"result":"left"})");
}

TEST_F(CombatGameModeTest, ACarWithoutAPilotLosesAtOnce) {
    BootToLobby();
    auto& car = CGame::I()->MyUser->Data.UserCar;
    ASSERT_TRUE(car.Parts);
    std::erase_if(*car.Parts, [](const auto& p) { return p && p->MyType == Kordan::FSparePart::EType::PILOT; });
    car.InitGrid();
    ASSERT_FALSE(car.GetPilot());
    PlayToFight();
    EXPECT_TRUE(mode()->IsCombatOver());
    EXPECT_FALSE(mode()->CED.bWin);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Car 0 has no pilot; it loses at once"));
    EXPECT_EQ(Stat("TotalCombats"), 1);
    EXPECT_EQ(Stat("TotalWins"), 0);
    ASSERT_TRUE(StepUntilTappable("OKButton"));
    EXPECT_EQ(GameObject::Find("ResultLabel")->GetComponent<Text>()->text, "YOU LOSE");
}

TEST_F(CombatGameModeTest, StayingResumesTheFight) {
    BootToLobby();
    PlayToFight();
    Tap("LeaveButton");
    Tap("StayButton");
    EXPECT_EQ(GameObject::Find("LeavePanel"), nullptr);
    EXPECT_TRUE(Simulated(car(0)));
    EXPECT_TRUE(mode()->Env->SideBorders[0]->bMoving);
    EXPECT_FALSE(mode()->IsCombatOver());
}

// ------------------------------------------------------------------ steering and switches

TEST_F(CombatGameModeTest, WithTheAutopilotStoredOffTheCarWaitsForTheFingerAndTheTipShowsOnce) {
    Prefs::SetInt(Constants::SaveKeys::AutoMoveFlag, 0);
    BootToLobby();
    PlayToFight();
    auto wheelsMF = [] {
        auto w = Wheels(car(0));
        return w.empty() ? -99.f : w.front()->MotorSpeedMF;
    };
    EXPECT_EQ(wheelsMF(), 0.f);
    auto* tip = GameObject::Find("Tooltip");
    ASSERT_NE(tip, nullptr);

    Vec2 at = CentreOf("DragArea") + Vec2{-300, 0};
    Input::Push({0, PointerAction::Down, at});
    Step();
    Input::Push({0, PointerAction::Move, at + Vec2{1, 0}});
    Step(2);
    EXPECT_EQ(wheelsMF(), 1.f);
    Input::Push({0, PointerAction::Move, at + Vec2{-40, 0}});
    Step(2);
    EXPECT_EQ(wheelsMF(), -1.f);
    Input::Push({0, PointerAction::Up, at + Vec2{-40, 0}});
    Step(2);
    EXPECT_EQ(wheelsMF(), 0.f);

    Step(240);  // 0.5 + 3 + 0.5 s after the start the tip is gone, for good
    EXPECT_FALSE(tip->ActiveSelf());
    Tap("AutopilotButton");
    EXPECT_TRUE(Mode::bAutoMove());
    EXPECT_EQ(wheelsMF(), 1.f);
    Step(10);
    EXPECT_FALSE(tip->ActiveSelf());
}

TEST_F(CombatGameModeTest, SwitchingTheAutopilotOffStopsTheCarAndShowsTheTipForItsTime) {
    BootToLobby();
    PlayToFight();
    auto* tip = GameObject::Find("Tooltip");
    EXPECT_EQ(tip, nullptr);  // on at the start: no tip
    Tap("AutopilotButton");
    EXPECT_FALSE(Mode::bAutoMove());
    EXPECT_EQ(Prefs::GetInt(Constants::SaveKeys::AutoMoveFlag, -1), 0);
    EXPECT_EQ(Wheels(car(0)).front()->MotorSpeedMF, 0.f);
    tip = GameObject::Find("Tooltip");
    ASSERT_NE(tip, nullptr);
    Step(200);  // 0.5 + 3 + 0.5 s in all
    EXPECT_TRUE(tip->ActiveSelf());
    Step(50);
    EXPECT_FALSE(tip->ActiveSelf());
}

// A car held fast reverses its wheels for a moment and then drives at its opponent again;
// the enemy's wheels run the other way round, so its reverse is +1. A car rolling freely
// keeps driving forwards, and a player steering by hand is never reversed by the autopilot.
TEST_F(CombatGameModeTest, OnAutopilotACarHeldFastBacksOffAndAFreeOneDrivesOn) {
    Boot(Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }));
    mode()->BackOffStuckSeconds = 1;
    mode()->BackOffSeconds = 0.5f;
    auto MF = [](int i) {
        auto w = Wheels(car(i));
        return w.empty() ? -99.f : w.front()->MotorSpeedMF;
    };
    car(1)->ToggleSimulation(false);  // the enemy cannot move at all
    Step(30);
    EXPECT_EQ(MF(0), 1.f);
    EXPECT_EQ(MF(1), -1.f);
    ASSERT_TRUE(StepUntil([&] { return MF(1) == 1.f; }, 60)) << "the held enemy never backed off";
    EXPECT_EQ(MF(0), 1.f) << "the player's car was rolling and must not back off";
    ASSERT_TRUE(StepUntil([&] { return MF(1) == -1.f; }, 40)) << "the enemy never charged again";

    Tap("AutopilotButton");  // steering by hand: standing still is the player's choice
    ASSERT_FALSE(Mode::bAutoMove());
    car(0)->ToggleSimulation(false);
    Step(150);
    EXPECT_EQ(MF(0), 0.f);
}

// Turns a whole car about its centre (degrees, counter-clockwise), every body with it and at
// rest, then shifts it so that its lowest part centre stands half a cell above the ground and
// the part centre nearest the other car lies 0.45 m from x = 0 on the side `side`.
void TurnAndPlace(Car* c, float degrees, float side) {
    const Vec2 centre = c->GetCenter();
    std::vector<Engine::Rigidbody2D*> bodies;
    for (auto* p : c->LiveParts())
        for (auto& rb : p->MyRigidBodies)
            if (rb) bodies.push_back(rb.Get());
    auto turned = [&](Vec2 at) { return centre + RotateDeg(at - centre, degrees); };
    float lowest = 1e9f, inner = side > 0 ? 1e9f : -1e9f;
    for (auto* p : c->LiveParts()) {
        const Vec2 at = turned(p->gameObject()->Position());
        lowest = std::min(lowest, at.y);
        inner = side > 0 ? std::min(inner, at.x) : std::max(inner, at.x);
    }
    const Vec2 shift{side * 0.45f - inner, 0.5f - lowest};
    for (auto* rb : bodies) {
        rb->SetPosition(turned(rb->Position()) + shift);
        rb->SetRotation(rb->Rotation() + degrees);
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
}

// Two cars that climb each other's wheels stand up on their tails, propped on each other, and
// no reverse frees them any more. On autopilot a rearing car brakes its nose back down: the
// pair is back on its wheels well within the ten seconds a fight may stand.
TEST_F(CombatGameModeTest, OnAutopilotTwoCarsRearedUpAgainstEachOtherComeBackOnTheirWheels) {
    BootToLobby();
    // The enemy is the provider's draw: seeded here so that what the boot drew before (the day's
    // tasks) does not pick another one.
    Engine::Random::Seed(2);
    PlayToFight();
    Car* player = car(0);
    Car* enemy = car(1);
    // Nose to nose, each reared three quarters of the way onto its tail, wheels against the
    // other's: where the pair ends up standing on their tails if both keep charging.
    TurnAndPlace(player, 75, -1);
    TurnAndPlace(enemy, -75, 1);
    Step(30);  // the pair leans into each other
    auto upright = [](Car* c) { return std::abs(std::remainder(c->PILOT_TRANSFORM->Rotation(), 360.f)) > 30; };
    const bool freed =
        StepUntil([&] { return mode()->IsCombatOver() || (!upright(player) && !upright(enemy)); }, 60 * 10);
    EXPECT_TRUE(freed) << "still locked: player at " << player->GetCenter().x << ", " << player->GetCenter().y
                       << ", enemy at " << enemy->GetCenter().x << ", " << enemy->GetCenter().y;
}

TEST_F(CombatGameModeTest, TheHealthBarSwitchIsStoredAndAppliesToBothCars) {
    BootToLobby();
    PlayToFight();
    auto barsShown = [](Car* c) {
        int shown = 0;
        for (auto* p : c->LiveParts()) shown += p->UI && p->UI->gameObject()->ActiveSelf();
        return shown;
    };
    auto* knob = RectTransform::Of(GameObject::Find("Knob"));
    EXPECT_EQ(barsShown(car(0)) + barsShown(car(1)), 0);
    Tap("HealthBarsButton");
    Step(20);  // the knob slides for 0.3 s
    EXPECT_EQ(knob->AnchoredPosition(), Vec2(40, 0));
    EXPECT_EQ(Prefs::GetInt(Constants::SaveKeys::ShowCarHealth, -1), 1);
    EXPECT_EQ(barsShown(car(0)), static_cast<int>(car(0)->LiveParts().size()));
    EXPECT_EQ(barsShown(car(1)), static_cast<int>(car(1)->LiveParts().size()));
    Tap("HealthBarsButton");
    Step(20);
    EXPECT_EQ(knob->AnchoredPosition(), Vec2(-40, 0));
    EXPECT_EQ(Prefs::GetInt(Constants::SaveKeys::ShowCarHealth, -1), 0);
    EXPECT_EQ(barsShown(car(0)) + barsShown(car(1)), 0);
}

// ------------------------------------------------------------------ the arena's spikes

TEST_F(CombatGameModeTest, SpikesHurtACarAgainstTheBorderUntilItsPilotDies) {
    Boot(Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }));
    auto* env = mode()->Env.Get();
    env->ToggleDeadTriggerMovement(false);
    env->ToggleSideSpikes(true);
    Step(70);
    // Hold the right border so that its spikes (out by SpikesReach) lie on the enemy's pilot.
    auto* border = env->SideBorders[1].Get();
    const float reach = -border->SpikesEnableDisableXPos.x;
    Car* enemy = car(1);
    auto health = [enemy] {
        int sum = 0;
        for (auto* p : enemy->LiveParts()) sum += p->MyHealth->CurrentHealth;
        return sum;
    };
    const int before = health();
    bool hurt = false;
    EXPECT_TRUE(StepUntil(
        [&] {
            if (mode()->IsCombatOver()) return true;
            if (health() < before) hurt = true;
            border->gameObject()->SetPosition(
                {enemy->PILOT_TRANSFORM->Position().x + reach, border->gameObject()->Position().y});
            return false;
        },
        60 * 15));
    EXPECT_TRUE(hurt);
    EXPECT_TRUE(mode()->CED.bWin);
}

// ------------------------------------------------------------------ without a scene

class CombatGameModeUnitTest : public TestSupport::EngineFixture {};

TEST_F(CombatGameModeUnitTest, SubscribingWithoutCarsIsABadCombatState) {
    auto* mode = GameObject::Create("CombatGameMode")->AddComponent<Kordan::CombatGameMode>();
    mode->ToggleCarDestroyEventSubs(true);
    mode->CState = std::make_shared<Kordan::CombatState>();
    mode->ToggleCarDestroyEventSubs(false);
    EXPECT_EQ(log->Count(LogLevel::Error, "Bad combat state!"), 2);
}

TEST_F(CombatGameModeUnitTest, TheStoredSwitchesHaveTheirDefaultsAndKeys) {
    using Mode = Kordan::CombatGameMode;
    EXPECT_TRUE(Mode::bAutoMove());
    EXPECT_FALSE(Mode::bShowCarsHealth());
    Mode::SetAutoMove(false);
    Mode::SetShowCarsHealth(true);
    EXPECT_EQ(Prefs::GetInt("bAutoMoveFlag", -1), 0);
    EXPECT_EQ(Prefs::GetInt("bShowCarHealth", -1), 1);
    EXPECT_FALSE(Mode::bAutoMove());
    EXPECT_TRUE(Mode::bShowCarsHealth());
}

}  // namespace
