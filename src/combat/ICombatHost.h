// ICombatHost: what the combat asks of the game around it. The combat sits below the game's
// top, so the game installs itself here for as long as it runs; a combat scene started on its
// own finds no host and fights its test cars.
#pragma once
#include <functional>
#include <string>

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

    // The loot box row, as far as the result screen needs it.
    // The first free slot, or -1 when every slot holds a box (or the row is not loaded).
    virtual int FreeSlotIndex() = 0;
    // Draws one box of that kind rolls; -1 for a box without configuration.
    virtual int LootBoxRewardAmount(const std::string& UID) = 0;
    // Opens one box of that kind at once, outside the row: its items enter the inventory and
    // the profile is saved, then OnOpened gets them. False (nothing opened) for a box without
    // configuration.
    virtual bool OpenLootBoxNow(const std::string& UID, std::function<void(const ItemList&)> OnOpened) = 0;
};

}  // namespace Kordan
