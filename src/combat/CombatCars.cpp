/*
 * Chooses the cars of a combat and packs its end data. With a combat host, the user's car comes
 * from the profile and the opponent from the blueprint provider; without one, both are test cars
 * named by the game mode. Blueprints pass through AsFCar, so a missing one gives a null car.
 */
#include "combat/CombatCars.h"

#include "car/CarBlueprintsConfig.h"
#include "combat/CombatGameMode.h"
#include "combat/CombatRewardConfig.h"
#include "combat/ICombatHost.h"
#include "core/Configs.h"
#include "profile/CarBlueprintsProvider.h"
#include "profile/User.h"

namespace Kordan {

namespace {
CarShortPtr GeneralBlueprint(const std::string& UID) {
    if (!Configs::Exist() || !Configs::I()->CarBPs) return nullptr;
    return Configs::I()->CarBPs->Get(UID);
}

// The test car a combat scene started on its own names for either side.
std::string TestCarUID(bool bUser) {
    if (!CombatGameMode::Exist()) return {};
    auto* mode = CombatGameMode::I();
    return bUser ? mode->UserTestCarUID : mode->EnemyTestCarUID;
}
}  // namespace

CarPtr KordanStatics::GetCombatCar(bool bUser) { return bUser ? GetUserCarData() : GetAICarData(); }

// The profile's car is returned as a pointer that owns nothing: it does not keep the record alive
// and must not outlive the user.
CarPtr KordanStatics::GetUserCarData() {
    if (auto* host = ICombatHost::Get()) {
        auto* user = host->GetProfile();
        if (!user) return nullptr;
        // The profile's own record: the combat copies it before changing anything.
        return CarPtr(CarPtr(), &user->Data.UserCar);
    }
    return AsFCar(GeneralBlueprint(TestCarUID(true)));
}

CarPtr KordanStatics::GetAICarData() {
    if (auto* host = ICombatHost::Get()) {
        if (auto* provider = host->GetBlueprints())
            if (auto bp = provider->GetCar()) return AsFCar(bp);
        // Reached when the host has no provider or the provider has no car.
        return AsFCar(GeneralBlueprint(Constants::Defaults::DefaultAICarUID));
    }
    return AsFCar(GeneralBlueprint(TestCarUID(false)));
}

CombatEndData KordanStatics::GetCombatEndData(bool bWin, bool bFromLobby) {
    auto reward = CombatRewardConfig::GetCombatEndReward(bFromLobby);
    return CombatEndData{bWin, reward.RewardItem, reward.Progress};
}

}  // namespace Kordan
