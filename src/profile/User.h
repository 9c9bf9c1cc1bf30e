// profile/: the player's profile (User: the car, the inventory, the stats) and what is kept
// with it (the blueprint provider's history). Above the records, below every feature: the
// garage, the combat and the loot boxes read the profile the game hands them.
//
// User: the player's profile (FUserData: the car and the inventory) and lifetime stats.
// A child service of CGame; loaded once at start-up, changed in place by every module and
// written at the save points (after a garage change, after a loot box opened).
#pragma once
#include "car/FCar.h"
#include "core/ItemStore.h"
#include "core/Stats.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

struct FUserData {
    FCar UserCar;
    Plumora::ItemStore Inv;
};
ENGINE_JSON_DECLARE(FUserData)

class User : public Engine::Component {
public:
    FUserData Data;
    Engine::Ref<Plumora::Stats> UserStats;

    void Awake() override;
    // Loads the profile; a new one is saved at once.
    void BeginPlay();
    void Save();
    void SaveData();
    void SaveStats();
    int SetStats(const std::string& UID, int StatValue);
    int UpdateStats(const std::string& UID, int Delta);

    // The saved profile, or a new one; bWasNew (optional) tells which.
    static FUserData LoadData(bool* bWasNew = nullptr);
    static FUserData NewUser();
    // True when the last BeginPlay found no saved profile.
    bool WasNewUser() const { return bNewUser; }

private:
    bool bNewUser = false;
};

}  // namespace Kordan
