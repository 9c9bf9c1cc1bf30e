/*
 * Answers threshold and reward lookups over Levels, which have to be in increasing Required order
 * because GetLevel stops at the first one above the points.
 */
#include "progression/ProgressConfigSO.h"

#include "engine/core/Json.h"

namespace Plumora {

int ProgressConfigSO::GetLevel(int CurrentProgress, int& CurrentRequired, int& NextRequired) const {
    CurrentRequired = 0;
    NextRequired = NoNextRequired;
    if (Levels.empty()) return -1;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        // With levels at 10, 20 and 50, 25 points stop at 50 and give level 1 with (20, 50).
        // Exactly 20 also gives level 1, as the comparison is strict.
        if (Levels[i].Required > CurrentProgress) {
            NextRequired = Levels[i].Required;
            return static_cast<int>(i) - 1;
        }
        CurrentRequired = Levels[i].Required;
    }
    return static_cast<int>(Levels.size()) - 1;
}

std::optional<std::pair<int, int>> ProgressConfigSO::GetExpValesForLevel(int Level) const {
    // Adding 1 to the index avoids size() - 1, which would wrap to a huge number for an empty
    // vector.
    if (Level < 0 || static_cast<std::size_t>(Level) + 1 >= Levels.size()) return std::nullopt;
    return std::make_pair(Levels[Level].Required, Levels[Level + 1].Required);
}

ItemPtr ProgressConfigSO::GetReward(int LevelIndex) const {
    if (LevelIndex < 0 || static_cast<std::size_t>(LevelIndex) >= Levels.size()) return nullptr;
    return Levels[LevelIndex].Reward;
}

ENGINE_JSON_DEFINE(ProgressConfigSO, Key, ProgressItem, Levels)

}  // namespace Plumora
