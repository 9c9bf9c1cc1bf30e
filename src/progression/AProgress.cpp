/*
 * Turns accumulated points into levels and tracks which rewards are claimed. Init sets the state
 * from an amount and builds the save keys, so it has to run before Load or Save, which give up
 * without them. ReportProgress then adds points, raises the level and tells listeners; thresholds
 * and rewards are looked up in Config.
 */
#include "progression/AProgress.h"

#include <fmt/format.h>

#include "core/Persistence.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "progression/ProgressConfigSO.h"

namespace Plumora {

ENGINE_JSON_DEFINE(AProgress::Level, Required, Reward)

int AProgress::LevelCount() const { return Config ? static_cast<int>(Config->Levels.size()) : 0; }

void AProgress::SetInterval(int Current, int Next) {
    if (!CurrentInterval) CurrentInterval = std::make_shared<Item>();
    CurrentInterval->Amount = Current;
    CurrentInterval->MaxAmount = Next;
}

// With levels at 10, 20 and 50 points, level -1 gives (0, 10) and level 2 gives (50,
// NoNextRequired). The empty road is tested first because front and back need a non-empty vector.
void AProgress::SetFallbackInterval(int Level) {
    const int n = LevelCount();
    if (n == 0)
        SetInterval(0, ProgressConfigSO::NoNextRequired);
    else if (Level < 0)
        SetInterval(0, Config->Levels.front().Required);
    else
        SetInterval(Config->Levels.back().Required, ProgressConfigSO::NoNextRequired);
}

void AProgress::Init(int Amount) {
    // The configured item is cloned because SetInterval overwrites its amounts; sharing it would
    // change the configuration.
    CurrentInterval = Config && Config->ProgressItem ? Item::Clone(Config->ProgressItem) : std::make_shared<Item>();
    CurrentLevel = Config ? Config->GetLevel(Amount) : -1;
    if (auto pair = Config ? Config->GetExpValesForLevel(CurrentLevel) : std::nullopt)
        SetInterval(pair->first, pair->second);
    else
        SetFallbackInterval(CurrentLevel);
    CurrentAmount = Amount;
    if (Config && !Config->Key.empty()) {
        KeyProgress = Config->Key + "_Progress";
        KeyLevel = Config->Key + "_Level";
        KeyClaimedRewardIndex = Config->Key + "_RwdIndex";
    }
}

int AProgress::ReportProgress(int DeltaProgress) {
    CurrentAmount += DeltaProgress;
    int cur = 0, next = ProgressConfigSO::NoNextRequired;
    const int level = Config ? Config->GetLevel(CurrentAmount, cur, next) : -1;
    const int deltaLevel = level - CurrentLevel;
    std::optional<ItemList> rewards;
    // A call that gains no level, even one with a negative delta, changes CurrentAmount and leaves
    // level and interval as they were.
    if (deltaLevel >= 1) {
        SetInterval(cur, next);
        rewards.emplace();
        // Covers the levels strictly between the old and the new one: going from 0 to 3 collects
        // rewards 1 and 2, and a gain of one level gives an empty list, not a missing one.
        for (int i = CurrentLevel + 1; i <= CurrentLevel + deltaLevel - 1; ++i)
            if (auto r = GetReward(i)) rewards->push_back(r);
        CurrentLevel = level;
    }
    EventOnProgressChange.Invoke(CurrentInterval, CurrentAmount, CurrentLevel, deltaLevel, rewards);
    return deltaLevel;
}

// Claiming is cumulative: index 3 covers the lower ones too, and a later claim of 1 changes
// nothing.
void AProgress::ClaimReward(int RewardIndex) { ClaimedReward = std::max(ClaimedReward, RewardIndex); }

ItemPtr AProgress::GetReward(int Level) const { return Config ? Config->GetReward(Level) : nullptr; }

std::optional<ItemList> AProgress::GetUnclaimedRewards() const {
    if (ClaimedReward >= CurrentLevel) return std::nullopt;
    ItemList list;
    for (int i = ClaimedReward; i <= CurrentLevel - 1; ++i)
        if (auto r = GetReward(i)) list.push_back(r);
    return list;
}

void AProgress::SetLevel(int NewLevel) {
    CurrentLevel = NewLevel;
    if (auto pair = Config ? Config->GetExpValesForLevel(NewLevel) : std::nullopt)
        SetInterval(pair->first, pair->second);
    else
        Engine::Log::Error("Something went wrong here!");
}

bool AProgress::KeysSet() const {
    if (!KeyProgress.empty() && !KeyLevel.empty()) return true;
    Engine::Log::Error("Empty save keys! Check progress config!");
    return false;
}

void AProgress::Save() const {
    if (!KeysSet()) return;
    Persistence::SaveEncrypted(KeyProgress, CurrentAmount);
    Persistence::SaveEncrypted(KeyLevel, CurrentLevel);
    Persistence::SaveEncrypted(KeyClaimedRewardIndex, ClaimedReward);
}

void AProgress::Load() {
    if (!KeysSet()) return;
    // With nothing stored this gives 0 points, level 0 and no claim. The stored level is taken as
    // it is, not recomputed from the points.
    CurrentAmount = Persistence::GetEncrypted<int>(KeyProgress, 0);
    CurrentLevel = Persistence::GetEncrypted<int>(KeyLevel, 0);
    ClaimedReward = Persistence::GetEncrypted<int>(KeyClaimedRewardIndex, -1);
    if (auto pair = Config ? Config->GetExpValesForLevel(CurrentLevel) : std::nullopt) {
        SetInterval(pair->first, pair->second);
        return;
    }
    Engine::Log::Error(
        fmt::format("Unable to initialize AProgress from save data!  Amount: {0}  Level: {1}  ClaimedReward: {2}",
                    CurrentAmount, CurrentLevel, ClaimedReward));
    SetFallbackInterval(CurrentLevel);
}

}  // namespace Plumora
