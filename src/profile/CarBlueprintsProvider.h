// CarBlueprintsProvider: picks the enemy of the next combat and remembers the player's last
// winning designs. A child service of CGame, started once the loot box slots are ready.
//
// The enemy: up to EasyWinsCap total wins a random beginner car; after that a random one of
// the regular enemies of the player's size class (the owned part count scaled by the win
// rate), the remembered designs and, from NonStandardCarsBottomCap combats on, the unusual
// cars. The history is saved scrambled under "CarBPProviderSaveKey" by Save() only.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "car/CarBlueprintsConfig.h"
#include "car/FCar.h"
#include "car/FCarShort.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Kordan {
class User;

struct FCarBlueprintsSaveData {
    int MaxAmount = 5;
    int CurrentIndex = 0;
    std::optional<CarShortList> UsersCarHistory;

    // Remembers a design (a design already remembered is not stored again, and answers
    // true); once full, the oldest is replaced. False for no blueprint.
    bool Add(const CarShortPtr& Blueprint);
    bool HasCar(std::int32_t Hash) const;
    // A uniformly random remembered design, or nullptr.
    CarShortPtr GetRandom() const;
};
ENGINE_JSON_DECLARE(FCarBlueprintsSaveData)

class CarBlueprintsProvider : public Engine::Component {
public:
    using FCarBlueprintsSaveData = Kordan::FCarBlueprintsSaveData;
    static constexpr const char* SaveKey = "CarBPProviderSaveKey";

    FCarBlueprintsSaveData Data;
    // The player whose enemies are picked; set by the game, empty when the provider runs alone.
    Engine::Ref<User> Profile;
    int EasyWinsCap = 10;
    std::shared_ptr<CarBlueprintsConfig> EasyCars;
    Engine::Vec2 WinRatePartsCoef{0.f, 1.5f};
    std::shared_ptr<CarBlueprintsConfig> AllEnemyCarsAvailable;
    int NonStandardCarsBottomCap = 35;
    std::shared_ptr<CarBlueprintsConfig> NonStandardCars;

    // Loads the history (a new one with room for 5 designs when none is saved).
    void BeginPlay();
    void Save();
    // Remembers the player's design; "Unable to count the car!" when it cannot.
    void CountCar(const FCar& Car);
    void CountCar(const CarPtr& Car);
    // The enemy blueprint of the next combat; nullptr without the game or any candidate.
    CarShortPtr GetCar();
    CarShortPtr GetEasyCar();
    CarShortPtr GetSomeCar();
    // The part count the enemy is sized to: owned parts × (x + win ratio × (y − x)), rounded.
    int GetAdjustedUserSparePartsCount();
    int GetUserTotalWins();
    int GetUserTotalCombats();
};

}  // namespace Kordan
