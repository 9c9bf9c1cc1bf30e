/*
 * Loads the arena's picture, tells the combat where its cars start, and passes movement and spike
 * switches on to each side border that still exists. Update adds the frame's time to ElapsedTime,
 * and CheckSpikesTiming compares the sum with SideSafeTime, so the spikes depend on this component
 * being updated and not on the fight's own state.
 */
#include "combat/CombatEnvironment.h"

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Kordan {

std::string CombatEnvironment::BackgroundAddress(int n) {
    return fmt::format(fmt::runtime(BackgroundAddressFormat), n);
}

Engine::Routine CombatEnvironment::InitCoroutine() {
    if (!AvailableBGIndices || AvailableBGIndices->empty()) co_return;
    const auto& list = *AvailableBGIndices;
    const int n = list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    auto request = Engine::Assets::LoadAsync<Engine::Sprite>(BackgroundAddress(n));
    while (!request.IsDone()) co_await Engine::NextFrame();
    // A failed load skips the assignment but not the Release below, so the request is given back
    // on both paths.
    if (request.Succeeded())
        if (auto* sr = BackgroundSR.Get()) sr->sprite = request.Result();
    request.Release();
}

Engine::Vec2 CombatEnvironment::GetPlayerPos(int PlayerNum) const {
    if (PlayerNum < 0 || PlayerNum >= static_cast<int>(PlayerPositions.size())) return {};
    auto* marker = PlayerPositions[static_cast<std::size_t>(PlayerNum)].Get();
    return marker ? marker->Position() : Engine::Vec2();
}

void CombatEnvironment::ToggleDeadTriggerMovement(bool bEnable) {
    for (auto& border : SideBorders)
        if (auto* b = border.Get()) b->ToggleMovement(bEnable);
}

void CombatEnvironment::ToggleSideSpikes(bool bOn) {
    for (auto& border : SideBorders)
        if (auto* b = border.Get()) b->ToggleSpikes(bOn);
}

void CombatEnvironment::EndPlay() {
    ToggleDeadTriggerMovement(false);
    ToggleSideSpikes(false);
}

void CombatEnvironment::CheckSpikesTiming() {
    // bSpikesOn is a latch that nothing here clears: with SideSafeTime 20 the first frame at or
    // past 20 seconds switches the spikes on, and later frames do not restart their slide.
    if (ElapsedTime >= SideSafeTime && !bSpikesOn) {
        bSpikesOn = true;
        ToggleSideSpikes(true);
    }
}

void CombatEnvironment::Update() {
    ElapsedTime += Engine::Time::DeltaTime();
    CheckSpikesTiming();
}

}  // namespace Kordan
