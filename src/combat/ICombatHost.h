// ICombatHost: what the combat asks of the game around it. The combat sits below the game's
// top, so the game installs itself here for as long as it runs; a combat scene started on its
// own finds no host and fights its test cars.
#pragma once
#include "core/Item.h"
#include "engine/core/Object.h"

namespace Kordan {
class User;
class CarBlueprintsProvider;
class AnalyticsManager;

class ICombatHost {
public:
    virtual ~ICombatHost() = default;

    // The installed host, or nullptr without the game (or once its object is destroyed).
    static ICombatHost* Get();
    // The game installs itself on start, with the component that carries it: the host reads
    // as missing as soon as that component is destroyed. nullptr removes it.
    static void Install(ICombatHost* Host, Engine::Component* Owner);

    // The player's profile: stats and the car that fights; nullptr when missing.
    virtual User* GetProfile() = 0;
    // Picks the enemy and remembers the player's winning designs; nullptr when missing.
    virtual CarBlueprintsProvider* GetBlueprints() = 0;
    virtual AnalyticsManager* GetAnalytics() = 0;
    // The reward of a finished combat (a loot box takes a free slot; any other item enters
    // the inventory).
    virtual void AddCombatReward(const ItemPtr& Reward) = 0;
    // The player confirmed the result: back to the lobby.
    virtual void OnCombatEndOKClick() = 0;
};

}  // namespace Kordan
