// CombatGameMode: the game mode of the "Combat" scene. It builds the arena and the two cars
// (the player's saved car without its disconnected parts, and the enemy the blueprint
// provider picks, mirrored to face the player), freezes them for StartDelaySec, lets them
// fight, ends the combat when a pilot dies, counts it in the player's stats, works out the
// outcome with its reward, shows the result, and hands the reward to the game core on OK.
// There is no time limit and no draw; leaving destroys the player's own car and returns to
// the lobby without counting the combat.
//
// Rules:
// - Only one combat-over sequence runs: the first car-destroyed event unsubscribes the
//   combat from both cars before anything else.
// - Started on its own (no CGame) it fights the scene's test blueprints, counts nothing,
//   reports nothing and reloads "Combat" on OK.
// - bShowCarsHealth and bAutoMove live in the preference store as plain integers, shared by
//   every combat.
// - A car on autopilot (the enemy's always, the player's while bAutoMove) that stands locked
//   for BackOffStuckSeconds reverses for BackOffSeconds and charges again, and one whose nose
//   rears up BackOffRearUpDegrees reverses at once (AutopilotBackOff); the arena's values set them.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/FCar.h"
#include "combat/AutopilotBackOff.h"
#include "combat/CombatCamera.h"
#include "combat/CombatEnvironment.h"
#include "combat/CombatRouletteCTR.h"
#include "combat/CombatState.h"
#include "core/AManager.h"
#include "core/CombatEndData.h"
#include "ui/UILoaderBetween.h"
#include "vehicle/CarMoveInput.h"

namespace Kordan {

class Car;
class UICombat;

class CombatGameMode : public Plumora::AManager<CombatGameMode> {
public:
    using CombatEndData = Kordan::CombatEndData;

    Engine::Event<const CombatEndData&> EventOnCombatEnd;
    Engine::Event<> EventOnCombatStart;

    std::string UserTestCarUID;
    std::string EnemyTestCarUID;
    float FinalExplodeForcePerMass = 25;
    Engine::Ref<Plumora::UILoaderBetween> Loader;
    Engine::Ref<UICombat> UI;
    Engine::Ref<Engine::GameObject> CarsContainer;
    Engine::Ref<CombatEnvironment> Env;
    Engine::Ref<CombatCamera> CCam;
    Engine::Ref<CarMoveInput> CMove;
    Engine::Ref<CombatRouletteCTR> RouletteCTR;
    std::shared_ptr<CombatState> CState;
    float StartDelaySec = 0.5f;
    CombatEndData CED;
    float CurrentPlayerMotorSpeedCoef = 0;
    // How long a car on autopilot may stand within BackOffReach metres before it reverses,
    // and for how long it reverses.
    float BackOffStuckSeconds = 2.5f;
    float BackOffSeconds = 1;
    float BackOffReach = 0.5f;
    // A car on autopilot whose nose rears up this far reverses to bring it down (0: never).
    float BackOffRearUpDegrees = 0;
    // The records the cars were built from, by index (empty where a car had no valid record).
    std::vector<CarPtr> CarsData;

    // Kept under "bShowCarHealth" (default false) and "bAutoMoveFlag" (default true).
    static bool bShowCarsHealth();
    static void SetShowCarsHealth(bool bShow);
    static bool bAutoMove();
    static void SetAutoMove(bool bAuto);

    void Init() override;
    void Start() override;
    void Update() override;

    void BeginPlay();
    Engine::Routine InternalInitCoroutine();
    Engine::Routine InitCarCoroutine(CarPtr CarData, int Index);
    // Instantiates the car template under CarsContainer and adds its car to CState; adds
    // nothing when the load fails.
    Engine::Routine LoadCarPrefab();
    // A copy of the car of the combat: the player's (bPlayer) or the enemy's.
    CarPtr GetCarData(bool bPlayer);
    CarPtr GetPlayerCarData(int Index) { return GetCarData(Index == 0); }
    void OnInitComplete();
    void ToggleCarDestroyEventSubs(bool bSub);
    Engine::Routine CombatStartCoroutine();
    void C_EventOnCarDestroyed(Car* C);
    void CombatOverRoutine(int WinnerID);
    void CombatOver_UpdateStats(bool bWin);
    Engine::Routine CombatOverCoroutine(bool bWin);
    void ToggleCarsUI();
    void ToggleCarAutoMove();
    void ToggleCombatPause(bool bPause);
    void UpdatePlayerCarDirectionMF(float MF);
    void PlayerCarMoveRoutine();
    void OnLeaveClick();
    void OnCombatLeave();
    void OnCombatEndOKClick();
    // Asks the rate-us controller on this object to consider showing itself; without one the
    // error is logged and nothing else happens.
    void RateUsCheck(bool bWin);

    // A pilot has died (or the player left): the fight is over.
    bool IsCombatOver() const { return bCombatOver; }
    // The fight has begun (after the frozen start).
    bool IsFighting() const { return bFighting; }
    // Game seconds from the start of the fight to its end (so far, while it runs).
    float CombatLength() const;

private:
    Engine::Routine StartUpRoutine();
    // Every frame of the fight: each car on autopilot forwards, or backing off a lock.
    void AutopilotRoutine();
    void ResetBackOffs();
    // How far the car's nose points up, in degrees (negative: down), whichever way it faces.
    static float Pitch(const Car& C);
    std::array<AutopilotBackOff, 2> BackOffs;
    std::array<float, 2> AutopilotMF{1, 1};
    bool bPaused = false;
    bool bCombatOver = false;
    bool bFighting = false;
    bool bOKClicked = false;
    double FightStartTime = 0;
    double FightEndTime = -1;
};

}  // namespace Kordan
