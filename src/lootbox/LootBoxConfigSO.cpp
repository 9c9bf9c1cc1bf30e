/*
 * Finds configured box kinds by a linear scan that folds only the letters A to Z, and recognises
 * supply boxes by the start of their UID.
 */
#include "lootbox/LootBoxConfigSO.h"

#include <algorithm>

namespace Kordan {
namespace {
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}
}  // namespace

FLootBoxPtr LootBoxConfigSO::GetBox(const std::string& UID) const {
    if (UID.empty() || !LootBoxes) return nullptr;
    for (auto& box : *LootBoxes)
        if (box && EqualsIgnoreCase(box->UID, UID)) return box;
    return nullptr;
}

// Unlike GetBox, this test minds letter case: a UID "Supply1" is not a supply box.
bool LootBoxConfigSO::IsSupplyBox(const FLootBox* Box) { return Box && Box->UID.starts_with(SupplyBoxPrefix); }

}  // namespace Kordan
