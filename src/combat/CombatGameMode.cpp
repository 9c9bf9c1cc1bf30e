/*
 * Runs one combat from loading to its result. Start loads the configs if needed, and a chain of
 * coroutines then builds the background, car 0 and car 1 before OnInitComplete starts the
 * countdown. During the fight Update drives the cars, by the player's drag or by autopilot, until
 * a destroyed car reaches C_EventOnCarDestroyed. From there CombatOverRoutine either pays out and
 * shows the result or, when the player left, goes straight to the exit. bFighting, bPaused and
 * bCombatOver are the shared switches that decide whether driving orders still count.
 */
#include "combat/CombatGameMode.h"

#include <cmath>
#include "core/Persistence.h"

#include <fmt/format.h>

#include "combat/CameraShake.h"
#include "combat/CombatCars.h"
#include "combat/ICombatHost.h"
#include "combat/UICombat.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "profile/CarBlueprintsProvider.h"
#include "profile/User.h"
#include "services/AnalyticsManager.h"
#include "ui/KordanRateUsController.h"
#include "vehicle/Car.h"

namespace Kordan {

namespace {
// Null without a host. The helpers below and CombatOver_UpdateStats build on that: the combat
// count reads 0 and no stat is written when the scene runs on its own.
User* Profile() {
    auto* host = ICombatHost::Get();
    return host ? host->GetProfile() : nullptr;
}
int TotalCombats() {
    auto* user = Profile();
    return user && user->UserStats ? user->UserStats->Get_INT(Constants::UserStats::TotalCombats) : 0;
}
AnalyticsManager* Analytics() {
    auto* host = ICombatHost::Get();
    return host ? host->GetAnalytics() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ stored switches

bool CombatGameMode::bShowCarsHealth() { return Engine::Prefs::GetInt(Constants::SaveKeys::ShowCarHealth, 0) == 1; }
void CombatGameMode::SetShowCarsHealth(bool bShow) {
    Engine::Prefs::SetInt(Constants::SaveKeys::ShowCarHealth, bShow ? 1 : 0);
}
bool CombatGameMode::bAutoMove() { return Engine::Prefs::GetInt(Constants::SaveKeys::AutoMoveFlag, 1) == 1; }
void CombatGameMode::SetAutoMove(bool bAuto) {
    Engine::Prefs::SetInt(Constants::SaveKeys::AutoMoveFlag, bAuto ? 1 : 0);
}

// ------------------------------------------------------------------ start-up

void CombatGameMode::Init() {
    AManager::Init();
    Loader = Engine::Runtime::Get().FindFirst<Plumora::UILoaderBetween>(true);
}

void CombatGameMode::Start() { StartRoutine(StartUpRoutine()); }

Engine::Routine CombatGameMode::StartUpRoutine() {
    // InitCarCoroutine takes the cars' colours from the configs, so they are loaded before
    // BeginPlay starts building.
    if (!Configs::Exist()) co_await Configs::Load();
    BeginPlay();
}

void CombatGameMode::BeginPlay() {
    CState = std::make_shared<CombatState>();
    StartRoutine(InternalInitCoroutine());
}

// Each step is awaited before the next one starts. CState finds cars by their place in its list,
// so the player's car must be added before the enemy's; loading both at once could swap them.
Engine::Routine CombatGameMode::InternalInitCoroutine() {
    if (auto* env = Env.Get()) co_await env->InitCoroutine();
    co_await InitCarCoroutine(GetCarData(true), 0);
    co_await InitCarCoroutine(GetCarData(false), 1);
    OnInitComplete();
}

CarPtr CombatGameMode::GetCarData(bool bPlayer) {
    // A copy, so the combat never changes the saved car.
    return FCar::Copy(KordanStatics::GetCombatCar(bPlayer));
}

Engine::Routine CombatGameMode::InitCarCoroutine(CarPtr CarData, int Index) {
    if (static_cast<int>(CarsData.size()) <= Index) CarsData.resize(static_cast<std::size_t>(Index) + 1);
    CarsData[static_cast<std::size_t>(Index)] = CarData;
    if (!CarData || !CarData->IsValid()) co_return;
    CarData->RemoveAllDisconnectedParts();
    // LoadCarPrefab reports a failure only by adding nothing, so the number of cars before and
    // after the load tells whether there is a new car to construct.
    const std::size_t before = CState->Cars.size();
    co_await LoadCarPrefab();
    if (CState->Cars.size() == before) co_return;
    Car* C = CState->GetCar(Index);
    if (!C) co_return;
    co_await C->Construct(CarData, Index);
    C->SetColor(Configs::GetColor(Index == 0));
    // Negating x alone flips the enemy left to right: a scale of (1, 1) becomes (-1, 1).
    if (Index != 0) {
        const Engine::Vec2 scale = C->gameObject()->Local().scale;
        C->gameObject()->SetLocalScale({-scale.x, scale.y});
    }
    C->gameObject()->SetPosition((Env ? Env->GetPlayerPos(Index) : Engine::Vec2()) + C->InitialPositionAdjustment());
}

Engine::Routine CombatGameMode::LoadCarPrefab() {
    auto request = Engine::Assets::InstantiateAsync(Car::PrefabAddress, CarsContainer.Get());
    while (!request.IsDone()) co_await Engine::NextFrame();
    // The object is taken out of the result before the request is released; a missing result and
    // an empty one both end as a null obj, and no car is added.
    auto result = request.Result();
    Engine::GameObject* obj = result ? result->Get() : nullptr;
    request.Release();
    if (!obj) co_return;
    if (CarsContainer) obj->SetParent(CarsContainer.Get());
    if (auto* car = obj->GetComponent<Car>()) CState->AddCar(car);
}

void CombatGameMode::OnInitComplete() {
    // Subscribing comes before the cars' BeginPlay, so a car destroyed from then on is already
    // heard.
    ToggleCarDestroyEventSubs(true);
    if (auto* env = Env.Get()) env->ToggleDeadTriggerMovement(true);
    CState->BeginPlay();
    // The stored switch is copied into CState because the driving code reads it there every frame;
    // ToggleCarAutoMove keeps the two in step.
    CState->bAutoMoveFlag = bAutoMove();
    UpdatePlayerCarDirectionMF(CState->bAutoMoveFlag ? 1.f : 0.f);
    const bool bShow = bShowCarsHealth();
    for (auto& c : CState->Cars)
        if (auto* car = c.Get()) car->ToggleUI(bShow);
    if (auto* loader = Loader.Get()) loader->Hide(nullptr, false);
    StartRoutine(CombatStartCoroutine());
}

// Walks the cars that still exist and adds or removes the same handler on each. With no state or
// no cars it logs an error and changes nothing.
void CombatGameMode::ToggleCarDestroyEventSubs(bool bSub) {
    if (!CState || CState->Cars.empty()) {
        Engine::Log::Error("Bad combat state!", gameObject());
        return;
    }
    for (auto& c : CState->Cars) {
        auto* car = c.Get();
        if (!car) continue;
        if (bSub)
            car->EventOnCarDestroyed.Add(this, &CombatGameMode::C_EventOnCarDestroyed);
        else
            car->EventOnCarDestroyed.Remove(this, &CombatGameMode::C_EventOnCarDestroyed);
    }
}

Engine::Routine CombatGameMode::CombatStartCoroutine() {
    EventOnCombatStart.Invoke();
    // The countdown uses the same freeze as the leave popup, so the borders stand still too.
    // bFighting and FightStartTime are set only after it is lifted, which keeps StartDelaySec out
    // of CombatLength.
    ToggleCombatPause(true);
    co_await Engine::WaitSeconds(StartDelaySec);
    ToggleCombatPause(false);
    bFighting = true;
    FightStartTime = Engine::Time::TimeSinceLevelLoad();
    if (auto* cam = CCam.Get()) cam->BeginPlay(CState->Cars);
    if (auto* analytics = Analytics()) analytics->StartLevel(TotalCombats());
    // A combat ends only when a pilot dies: a built car that has none (a saved car without
    // one, or whose pilot template did not load) could never lose, so it loses at once. A
    // combat with a car missing altogether is left by the player as before.
    for (std::size_t i = 0; CState->Cars.size() >= 2 && i < CState->Cars.size(); ++i) {
        Car* car = CState->Cars[i].Get();
        // The handler sets bCombatOver, so a second car without a pilot is skipped: if both lack
        // one, only car 0 loses and a single ending runs.
        if (!car || bCombatOver || car->PILOT_TRANSFORM) continue;
        Engine::Log::Warning(fmt::format("Car {} has no pilot; it loses at once", car->ID), gameObject());
        C_EventOnCarDestroyed(car);
    }
}

// Switches the simulation of the cars and the movement of the borders together. The back-off
// watches restart on pausing and on resuming, so a car is not judged stuck by where it stood
// before the freeze.
void CombatGameMode::ToggleCombatPause(bool bPause) {
    bPaused = bPause;
    ResetBackOffs();
    if (CState)
        for (auto& c : CState->Cars)
            if (auto* car = c.Get()) car->ToggleSimulation(!bPause);
    if (auto* env = Env.Get()) env->ToggleDeadTriggerMovement(!bPause);
}

// ------------------------------------------------------------------ driving

void CombatGameMode::UpdatePlayerCarDirectionMF(float MF) {
    // Once a pilot has died the cars stay stopped, whatever the finger does.
    if (bCombatOver || !CState) return;
    if (auto* car = CState->GetCar(0)) car->DirectionMF(MF);
}

void CombatGameMode::Update() {
    // Drag input counts only while the player's autopilot is off. PlayerCarMoveRoutine uses CMove
    // unchecked and relies on this test.
    if (CState && !CState->bAutoMoveFlag && CMove) PlayerCarMoveRoutine();
    AutopilotRoutine();
}

// Feeds each autopilot car's centre, frame time and pitch to its own AutopilotBackOff and passes
// the returned direction on to the car. Index i means the same car in BackOffs, AutopilotMF and
// CState.
void CombatGameMode::AutopilotRoutine() {
    if (!bFighting || bCombatOver || bPaused || !CState) return;
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    for (std::size_t i = 0; i < BackOffs.size(); ++i) {
        Car* car = CState->GetCar(static_cast<int>(i));
        // A player steering by hand stands still by choice.
        if (!car || !car->HasLiveParts() || (i == 0 && !CState->bAutoMoveFlag)) continue;
        auto& backOff = BackOffs[i];
        // The arena's values are copied in every frame, so changing them during a fight takes
        // effect at the next step.
        backOff.StuckSeconds = BackOffStuckSeconds;
        backOff.BackOffSeconds = BackOffSeconds;
        backOff.StuckReach = BackOffReach;
        backOff.RearUpDegrees = BackOffRearUpDegrees;
        const float MF = backOff.Step(car->GetCenter(), dt, Pitch(*car));
        // AutopilotMF holds the last order given, so a car gets a new one only when the direction
        // changes and not on every frame.
        if (MF == AutopilotMF[i]) continue;
        AutopilotMF[i] = MF;
        if (i == 0)
            UpdatePlayerCarDirectionMF(MF);
        else
            car->Drive(MF);
    }
}

// A car without a pilot counts as level. std::remainder folds the angle into -180 to 180, so a
// rotation of 350 reads as -10, nose down; for the mirrored car the sign turns and the same 350
// means 10 degrees up.
float CombatGameMode::Pitch(const Car& C) {
    auto* pilot = C.PILOT_TRANSFORM.Get();
    if (!pilot) return 0;
    // Counter-clockwise lifts the nose of a car facing +X; the mirrored car faces -X.
    float degrees = std::remainder(pilot->Rotation(), 360.f);
    return C.WheelsForwardMF < 0 ? -degrees : degrees;
}

void CombatGameMode::ResetBackOffs() {
    for (auto& b : BackOffs) b.Reset();
    // A car caught reversing charges again; the watch starts afresh.
    for (std::size_t i = 0; i < AutopilotMF.size(); ++i) {
        // An entry of 1 means the car was last told to charge and needs no new order.
        if (AutopilotMF[i] == 1) continue;
        AutopilotMF[i] = 1;
        if (i == 0) {
            // With manual driving only the remembered value is reset; the car itself is left to
            // the player's finger.
            if (CState && CState->bAutoMoveFlag) UpdatePlayerCarDirectionMF(1);
        } else if (Car* car = CState ? CState->GetCar(static_cast<int>(i)) : nullptr; car && !bCombatOver) {
            car->Drive(1);
        }
    }
}

// Only the sign of the drag matters: a dx of 2 and one of 40 both give full speed forward, and 0
// stops the car. The car is told only when the sign changes, so CurrentPlayerMotorSpeedCoef must
// match its last manual order.
void CombatGameMode::PlayerCarMoveRoutine() {
    const float dx = CMove->CurrentDeltaPos.x;
    const float MF = dx > 0 ? 1.f : dx < 0 ? -1.f : 0.f;
    if (MF == CurrentPlayerMotorSpeedCoef) return;
    CurrentPlayerMotorSpeedCoef = MF;
    UpdatePlayerCarDirectionMF(MF);
}

void CombatGameMode::ToggleCarAutoMove() {
    const bool bNow = !bAutoMove();
    // The preference is written first, so the choice is kept even when there is no combat state
    // yet.
    SetAutoMove(bNow);
    if (!CState) return;
    CState->bAutoMoveFlag = bNow;
    BackOffs[0].Reset();
    // Matches the forward order sent below when the autopilot comes on, so AutopilotRoutine does
    // not see a change and send it again.
    AutopilotMF[0] = 1;
    // Manual driving starts from a standing car: the next drag is a change again.
    if (!bNow) CurrentPlayerMotorSpeedCoef = 0;
    UpdatePlayerCarDirectionMF(bNow ? 1.f : 0.f);
}

void CombatGameMode::ToggleCarsUI() {
    const bool bNow = !bShowCarsHealth();
    SetShowCarsHealth(bNow);
    if (!CState) return;
    for (auto& c : CState->Cars)
        if (auto* car = c.Get()) car->ToggleUI(bNow);
}

// ------------------------------------------------------------------ the end

void CombatGameMode::C_EventOnCarDestroyed(Car* C) {
    // The explosion below may wreck the other car as well. With both cars unsubscribed first, that
    // second loss cannot start another ending or turn the winner round.
    ToggleCarDestroyEventSubs(false);
    bCombatOver = true;
    FightEndTime = Engine::Time::TimeSinceLevelLoad();
    if (!C) return;
    C->Explode(FinalExplodeForcePerMass);
    // The destroyed car is the loser: ID 0 makes 1 the winner, any other ID makes 0, the player,
    // the winner.
    CombatOverRoutine(C->ID == 0 ? 1 : 0);
    CameraShake::Shake(1, 0.5f);
}

void CombatGameMode::CombatOverRoutine(int WinnerID) {
    if (auto* env = Env.Get()) {
        env->ToggleDeadTriggerMovement(false);
        env->ToggleSideSpikes(false);
    }
    // StopCars talks to the cars directly. UpdatePlayerCarDirectionMF would drop the order, since
    // bCombatOver is already set.
    CState->StopCars();
    // Leaving skips the whole result coroutine, so no stats, reward or result screen are worked
    // out, and the exit starts at once as if OK had been pressed.
    if (!CState->bLeaveFlag) {
        StartRoutine(CombatOverCoroutine(WinnerID == 0));
        return;
    }
    OnCombatEndOKClick();
    // The stat was not raised for a combat that was left, so it still equals the number given to
    // StartLevel.
    if (auto* analytics = Analytics()) analytics->EndLevel(TotalCombats(), "left");
}

void CombatGameMode::CombatOver_UpdateStats(bool bWin) {
    auto* user = Profile();
    if (!user) return;
    user->UpdateStats(Constants::UserStats::TotalCombats, 1);
    if (bWin) user->UpdateStats(Constants::UserStats::TotalWins, 1);
    user->SaveStats();
}

Engine::Routine CombatGameMode::CombatOverCoroutine(bool bWin) {
    {
        // The stats and whatever the end of the combat stores go to the store as one write.
        Plumora::Persistence::SaveBatch batch;
        // Must come before GetCombatEndData, which reads TotalCombats. With 2 combats stored and a
        // cycle of 3, this one raises the stat to 3 and pays the roulette reward; in the other
        // order it would be paid as the second.
        CombatOver_UpdateStats(bWin);
        CED = KordanStatics::GetCombatEndData(bWin, false);
        CED.bWin = bWin;
        if (auto* host = ICombatHost::Get(); host && bWin)
            if (auto* provider = host->GetBlueprints()) provider->CountCar(KordanStatics::GetCombatCar(true));
        EventOnCombatEnd.Invoke(CED);
    }
    // The batch's scope closes before this wait, so the write is not held back for two seconds.
    // The simulation also runs on until EndPlay, which lets the wreck fly apart first.
    co_await Engine::WaitSeconds(2);
    CState->EndPlay();
    if (auto* ui = UI.Get()) ui->ShowCombatEnd(CED);
    RateUsCheck(bWin);
    // The stat now includes this combat. If StartLevel was given 4, the stat is 5 here, and taking
    // 1 off reports the same level again.
    if (auto* analytics = Analytics()) analytics->EndLevel(TotalCombats() - 1, CED.bWin ? "win" : "lose");
}

void CombatGameMode::RateUsCheck(bool bWin) {
    auto* rateUs = GetComponent<KordanRateUsController>();
    if (!rateUs) {
        Engine::Log::Error("Unable to find Rate Us Controller component!", gameObject());
        return;
    }
    // The stat already counts the combat that just ended.
    if (ICombatHost::Get()) rateUs->ShowRateUs(TotalCombats(), bWin, 0);
}

// Zero until the fight begins. A negative FightEndTime means it is still running, so the current
// time stands in: started at 3.5 and ended at 15.5, it gives 12. ToggleCombatPause does not itself
// stop this clock.
float CombatGameMode::CombatLength() const {
    if (!bFighting) return 0;
    const double end = FightEndTime >= 0 ? FightEndTime : Engine::Time::TimeSinceLevelLoad();
    return static_cast<float>(end - FightStartTime);
}

// ------------------------------------------------------------------ leaving and OK

void CombatGameMode::OnLeaveClick() {
    // A decided combat is not left: its result is on the way and pays as usual.
    if (bCombatOver) return;
    if (auto* ui = UI.Get()) ui->ShowCombatLeavePopup();
    ToggleCombatPause(true);
}

void CombatGameMode::OnCombatLeave() {
    if (!CState || bCombatOver) return;
    // Set before DestroyCar, because the ending set off by the car's destruction reads this flag
    // to choose between the exit and the result screen.
    CState->bLeaveFlag = true;
    Car* car = CState->GetCar(0);
    if (car && car->PILOT_TRANSFORM) {
        car->DestroyCar();
        return;
    }
    // No player's pilot to destroy (the car did not load): leave all the same.
    bCombatOver = true;
    FightEndTime = Engine::Time::TimeSinceLevelLoad();
    // This path does by hand what the destroyed handler does otherwise. The check for an empty
    // list avoids the error that ToggleCarDestroyEventSubs logs when no car was loaded.
    if (!CState->Cars.empty()) ToggleCarDestroyEventSubs(false);
    CombatOverRoutine(1);
}

void CombatGameMode::OnCombatEndOKClick() {
    // One confirmation per combat: a second tap while the screen covers changes nothing.
    if (bOKClicked) return;
    bOKClicked = true;
    // The loader may call proceed later, when this object is gone, so it holds a Ref and checks it
    // rather than using this.
    Engine::Ref<CombatGameMode> self(this);
    auto proceed = [self] {
        auto* host = ICombatHost::Get();
        if (!host) {
            Engine::SceneManager::LoadScene(Constants::Scenes::Combat);
            return;
        }
        // The reward's box, its slot and the blueprint history: one write of the store.
        Plumora::Persistence::SaveBatch batch;
        if (auto* mode = self.Get()) {
            // A combat that was left hands over no reward, but the host is still told below that
            // the combat is finished.
            const bool bLeft = mode->CState && mode->CState->bLeaveFlag;
            if (!bLeft && mode->CED.RewardItem) host->AddCombatReward(mode->CED.RewardItem);
        }
        host->OnCombatEndOKClick();
    };
    // With a loader, proceed is handed to Show as its callback; without one it runs at once, so
    // the exit never depends on the loader being in the scene.
    if (auto* loader = Loader.Get())
        loader->Show(proceed, false);
    else
        proceed();
}

}  // namespace Kordan
