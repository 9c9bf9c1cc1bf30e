/*
 * Chooses an enemy blueprint from the player's record and keeps a small ring of remembered
 * designs. GetCar reads total wins and tries the easy list first; otherwise GetSomeCar pools the
 * sources that apply and draws one at random. BeginPlay must load Data before designs are counted,
 * since it replaces the whole history; CountCar then changes only memory until Save writes it.
 */
#include "profile/CarBlueprintsProvider.h"

#include <algorithm>

#include "car/KordanStatics.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/User.h"

namespace Kordan {
namespace {
constexpr int kDefaultHistorySize = 5;

template <class T>
T RandomOf(const std::vector<T>& v) {
    if (v.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three entries give index 0, 1 or 2.
    return v[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(v.size())))];
}

int PlayerStat(const User* user, const char* name) {
    // A missing player or missing stats read as 0, the same as a player who has not fought yet.
    if (!user || !user->UserStats) return 0;
    return user->UserStats->Get_INT(name);
}
}  // namespace

bool FCarBlueprintsSaveData::Add(const CarShortPtr& Blueprint) {
    if (!Blueprint) return false;
    // A repeated design does not move CurrentIndex, so counting it again does not make it newer in
    // the ring.
    if (HasCar(Blueprint->GetKindaUniqueCarID())) return true;
    if (!UsersCarHistory) UsersCarHistory.emplace();
    // A history read from a damaged save must not break the ring.
    if (MaxAmount <= 0) MaxAmount = kDefaultHistorySize;
    auto count = static_cast<int>(UsersCarHistory->size());
    if (count < MaxAmount) {
        UsersCarHistory->push_back(Blueprint);
        CurrentIndex = count;
    } else {
        // CurrentIndex is the slot written last. In a full ring of 5, index 4 steps to 0, then 1.
        // Adding MaxAmount before the second modulo keeps a negative saved index in range: -7
        // becomes -6, then -1, then 4.
        CurrentIndex = ((CurrentIndex + 1) % MaxAmount + MaxAmount) % MaxAmount;
        (*UsersCarHistory)[static_cast<std::size_t>(CurrentIndex)] = Blueprint;
    }
    return true;
}

bool FCarBlueprintsSaveData::HasCar(std::int32_t Hash) const {
    if (!UsersCarHistory) return false;
    return std::any_of(UsersCarHistory->begin(), UsersCarHistory->end(),
                       [Hash](const CarShortPtr& c) { return c && c->GetKindaUniqueCarID() == Hash; });
}

CarShortPtr FCarBlueprintsSaveData::GetRandom() const { return UsersCarHistory ? RandomOf(*UsersCarHistory) : nullptr; }

void CarBlueprintsProvider::BeginPlay() {
    auto loaded = Plumora::Persistence::GetEncrypted<std::shared_ptr<FCarBlueprintsSaveData>>(SaveKey, nullptr);
    Data = loaded ? std::move(*loaded) : FCarBlueprintsSaveData{};
    // GetSomeCar copies the history into its draw unchecked, so an empty entry left here could be
    // picked as the enemy.
    if (Data.UsersCarHistory) std::erase(*Data.UsersCarHistory, nullptr);
    if (Data.MaxAmount <= 0) Data.MaxAmount = kDefaultHistorySize;
}

void CarBlueprintsProvider::Save() { Plumora::Persistence::SaveEncrypted(SaveKey, Data); }

void CarBlueprintsProvider::CountCar(const FCar& Car) {
    if (!Data.Add(KordanStatics::AsFCarShort(Car))) Engine::Log::Error("Unable to count the car!");
}

void CarBlueprintsProvider::CountCar(const CarPtr& Car) {
    if (!Data.Add(KordanStatics::AsFCarShort(Car))) Engine::Log::Error("Unable to count the car!");
}

CarShortPtr CarBlueprintsProvider::GetCar() {
    if (!Profile) return nullptr;
    // The cap itself is included: with 10, a player with exactly 10 wins still gets an easy car.
    // If the easy list yields none, the general draw takes over.
    if (GetUserTotalWins() <= EasyWinsCap)
        if (auto easy = GetEasyCar()) return easy;
    return GetSomeCar();
}

CarShortPtr CarBlueprintsProvider::GetEasyCar() { return EasyCars ? EasyCars->Get("") : nullptr; }

CarShortPtr CarBlueprintsProvider::GetSomeCar() {
    // One merged list means each entry has the same chance, so bigger sources win more often: with
    // 12 regular, 5 remembered and 3 unusual cars, a remembered one comes up 5 times in 20. A
    // missing source just adds nothing.
    CarShortList candidates;
    if (AllEnemyCarsAvailable) {
        auto regular = AllEnemyCarsAvailable->GetAvailableByPartsCount(GetAdjustedUserSparePartsCount());
        candidates.insert(candidates.end(), regular.begin(), regular.end());
    }
    if (Data.UsersCarHistory)
        candidates.insert(candidates.end(), Data.UsersCarHistory->begin(), Data.UsersCarHistory->end());
    if (GetUserTotalCombats() >= NonStandardCarsBottomCap && NonStandardCars && NonStandardCars->Data)
        candidates.insert(candidates.end(), NonStandardCars->Data->begin(), NonStandardCars->Data->end());
    return RandomOf(candidates);
}

int CarBlueprintsProvider::GetAdjustedUserSparePartsCount() {
    auto* user = Profile.Get();
    if (!user) return 0;
    int owned = 0;
    for (auto& item : KordanStatics::AllSpareParts(user->Data.Inv))
        if (item) owned += item->Amount;
    int wins = GetUserTotalWins();
    int combats = GetUserTotalCombats();
    // Only wins above EasyWinsCap count. With the defaults, 30 wins in 50 combats give 20 / 50 =
    // 0.4, a factor of 0.6, and 40 owned parts become 24. Up to the cap the ratio is 0 and the
    // factor is WinRatePartsCoef.x; no combats also give 0, avoiding a division by zero.
    float ratio =
        combats == 0 ? 0.f : static_cast<float>(std::max(0, wins - EasyWinsCap)) / static_cast<float>(combats);
    float factor = WinRatePartsCoef.x + ratio * (WinRatePartsCoef.y - WinRatePartsCoef.x);
    return Engine::RoundToInt(factor * static_cast<float>(owned));
}

int CarBlueprintsProvider::GetUserTotalWins() { return PlayerStat(Profile.Get(), Constants::UserStats::TotalWins); }
int CarBlueprintsProvider::GetUserTotalCombats() {
    return PlayerStat(Profile.Get(), Constants::UserStats::TotalCombats);
}

ENGINE_JSON_DEFINE(FCarBlueprintsSaveData, MaxAmount, CurrentIndex, UsersCarHistory)

}  // namespace Kordan
