// AProgress: a levelled reward road. Points accumulate, thresholds give levels, each level
// carries a reward that the player claims by index. Its three numbers are saved scrambled
// under the configuration's key followed by "_Progress", "_Level" and "_RwdIndex".
//
// Rules:
// - CurrentInterval holds the current level's and the next level's required points.
// - CurrentLevel is -1 below the first level; ClaimedReward is -1 before any claim and only
//   ever grows.
// - At or beyond the last level there is no next requirement: the interval stays at
//   (last Required, NoNextRequired).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Item.h"
#include "engine/core/Event.h"
#include "engine/core/JsonFwd.h"

namespace Plumora {

class ProgressConfigSO;

class AProgress {
public:
    // One level: the points needed to reach it and what it pays.
    struct Level {
        int Required = 0;
        ItemPtr Reward;
    };

    ItemPtr CurrentInterval;
    int CurrentAmount = 0;
    int CurrentLevel = -1;
    int ClaimedReward = -1;
    std::shared_ptr<ProgressConfigSO> Config;
    // (interval, amount, level, levels gained, rewards of the levels passed over or none).
    Engine::Event<ItemPtr, int, int, int, const std::optional<ItemList>&> EventOnProgressChange;

    void Init(int Amount);
    // Adds points; answers the number of levels gained.
    int ReportProgress(int DeltaProgress);
    void ClaimReward(int RewardIndex);
    ItemPtr GetReward(int Level) const;
    // The rewards from ClaimedReward up to the level below the current one; none when every
    // reached level is claimed.
    std::optional<ItemList> GetUnclaimedRewards() const;
    void SetLevel(int NewLevel);
    void Save() const;
    void Load();

    int LevelCount() const;
    const std::string& SaveKeyProgress() const { return KeyProgress; }
    const std::string& SaveKeyLevel() const { return KeyLevel; }
    const std::string& SaveKeyClaimedRewardIndex() const { return KeyClaimedRewardIndex; }

private:
    bool KeysSet() const;
    // The interval for a level the configuration has no pair for.
    void SetFallbackInterval(int Level);
    void SetInterval(int Current, int Next);

    std::string KeyProgress;
    std::string KeyLevel;
    std::string KeyClaimedRewardIndex;
};

ENGINE_JSON_DECLARE(AProgress::Level)

}  // namespace Plumora
