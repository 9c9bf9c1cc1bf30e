/*
 * Loads the player's car, inventory and stats at start-up and writes them back on request. Awake
 * finds the stats component, then BeginPlay fills Data, starts the stats and saves a profile that
 * was just created. The record and the stats are written separately; without a stats component the
 * stats calls do nothing or answer 0.
 */
#include "profile/User.h"

#include <fmt/format.h>

#include "car/FCarShort.h"
#include "core/Configs.h"
#include "core/Item.h"
#include "core/Persistence.h"
#include "engine/core/Json.h"

namespace Kordan {
using Plumora::Persistence;

void User::Awake() {
    if (!UserStats) UserStats = GetComponent<Plumora::Stats>();
}

void User::BeginPlay() {
    Data = LoadData(&bNewUser);
    if (UserStats) UserStats->BeginPlay(Constants::SaveKeys::StatsKey);
    // Written at once: a new profile is the player's from the first start, and the next start
    // finds it rather than making another.
    if (bNewUser) Save();
}

FUserData User::LoadData(bool* bWasNew) {
    auto loaded = Persistence::GetEncryptedKept<std::shared_ptr<FUserData>>(Constants::SaveKeys::FUserDataKey, nullptr);
    if (bWasNew) *bWasNew = !loaded;
    if (!loaded) return NewUser();
    // Parts are counted on both sides of InitGrid because it may drop some: 9 before and 7 after
    // logs 2. The sizes are unsigned, so they are subtracted only when after is smaller.
    const auto before = loaded->UserCar.Parts ? loaded->UserCar.Parts->size() : 0;
    loaded->UserCar.InitGrid();
    const auto after = loaded->UserCar.Parts ? loaded->UserCar.Parts->size() : 0;
    // The inventory still counts them, so they show up there, free to be placed again.
    if (after < before)
        Engine::Log::Warning(
            fmt::format("The saved car had {} parts off the grid or on a taken cell; they are back in the inventory",
                        before - after));
    return std::move(*loaded);
}

// Without Configs the profile stays empty; the starting inventory and the car are each optional
// too.
FUserData User::NewUser() {
    FUserData d;
    if (Configs::Exist()) {
        auto* cfg = Configs::I();
        if (cfg->InitialInventory)
            for (auto& entry : cfg->InitialInventory->WithCost)
                if (entry) d.Inv.Add(entry->Data, true);
        if (cfg->NewUserCar) d.UserCar = cfg->NewUserCar->AsFCar();
    }
    Engine::Log::Warning("NEW USER!");
    return d;
}

void User::SaveData() { Persistence::SaveEncryptedKept(Constants::SaveKeys::FUserDataKey, Data); }
void User::SaveStats() {
    if (UserStats) UserStats->Save();
}
void User::Save() {
    SaveData();
    SaveStats();
}

int User::SetStats(const std::string& UID, int StatValue) {
    if (!UserStats) return 0;
    return UserStats->Set_INT(UID, StatValue);
}
int User::UpdateStats(const std::string& UID, int Delta) {
    if (!UserStats) return 0;
    // The value is read back afterwards, so the answer is what the stats component holds after the
    // write.
    UserStats->Set_INT(UID, UserStats->Get_INT(UID) + Delta);
    return UserStats->Get_INT(UID);
}

ENGINE_JSON_DEFINE(FUserData, UserCar, Inv)

}  // namespace Kordan
