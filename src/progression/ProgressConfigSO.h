// ProgressConfigSO: the designers' reward road: the base of its save keys, the item that
// carries the current interval, and the levels in increasing required points.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Item.h"
#include "engine/core/JsonFwd.h"
#include "progression/AProgress.h"

namespace Plumora {

class ProgressConfigSO {
public:
    static constexpr int NoNextRequired = 999999999;

    std::string Key;
    ItemPtr ProgressItem;
    std::vector<AProgress::Level> Levels;

    // The index of the highest level whose requirement p meets (-1 below the first or for no
    // levels), with that level's and the next level's requirements (NoNextRequired past the
    // last).
    int GetLevel(int CurrentProgress, int& CurrentRequired, int& NextRequired) const;
    int GetLevel(int CurrentProgress) const {
        int c = 0, n = 0;
        return GetLevel(CurrentProgress, c, n);
    }
    // (Levels[L].Required, Levels[L + 1].Required), or none when L has no next level.
    std::optional<std::pair<int, int>> GetExpValesForLevel(int Level) const;
    ItemPtr GetReward(int LevelIndex) const;
};

ENGINE_JSON_DECLARE(ProgressConfigSO)

}  // namespace Plumora
