// CombatEnvironment: the arena — a background picked at random from the scene's list, the
// two start markers (0 the player's, 1 the enemy's) and the side borders. The borders move
// while the fight runs; SideSafeTime seconds after the scene started (loading, the frozen
// start and pauses included) their spikes come out, once per combat.
#pragma once
#include <optional>
#include <vector>

#include "combat/EnvironmentSideBorder.h"
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Kordan {

class CombatEnvironment : public Engine::Component {
public:
    // Address of background picture n.
    static constexpr const char* BackgroundAddressFormat = "Assets/_Kordan/Art/Environment/T_BattleZone_{0}.png";

    Engine::Ref<Engine::SpriteRenderer> BackgroundSR;
    std::optional<std::vector<std::int32_t>> AvailableBGIndices;
    std::vector<Engine::Ref<EnvironmentSideBorder>> SideBorders;
    std::vector<Engine::Ref<Engine::GameObject>> PlayerPositions;
    float SideSafeTime = 20;
    float ElapsedTime = 0;
    bool bSpikesOn = false;

    // Loads one of the listed backgrounds; the scene's own stays when the list is empty or
    // the load fails.
    Engine::Routine InitCoroutine();
    // World position of start marker PlayerNum; the zero vector without one.
    Engine::Vec2 GetPlayerPos(int PlayerNum) const;
    void ToggleDeadTriggerMovement(bool bEnable);
    void ToggleSideSpikes(bool bOn);
    void BeginPlay() { ToggleDeadTriggerMovement(true); }
    void EndPlay();
    // Brings the spikes out when their time has come (without adding time).
    void CheckSpikesTiming();

    static std::string BackgroundAddress(int n);

    void Update() override;
};

}  // namespace Kordan
