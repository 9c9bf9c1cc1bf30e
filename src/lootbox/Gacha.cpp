/*
 * Builds weighted reward tables from the authored config and draws items from them. Init must run
 * first; it fills GachaBoxes, where each entry stores a running weight total. OpenBox finds a
 * table by UID and repeats GenerateReward, while OpenMultiBox rolls a draw count per named box and
 * goes through OpenBox for each. Numbers from the config are clamped on the way, so a broken table
 * cannot overflow a sum or ask for endless rolls.
 */
#include "lootbox/Gacha.h"

#include <algorithm>
#include <limits>

#include "core/Bounds.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Kordan {
namespace {
// Authored weights are small; saturate rather than overflow on a broken table.
int SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow, and only then cut back to the
    // int range.
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void GachaBox::InitBoxWithData(const BoxData& Data) {
    UID = Data.BoxUID;
    TotalWeight = 0;
    InnerRewardList.emplace();
    if (!Data.RewardsList) return;
    for (auto& entry : *Data.RewardsList) {
        // A negative weight becomes 0. Such an entry repeats the running total before it and so
        // can never be the first match in a draw.
        const int weight =
            Plumora::Bounds::Clamp(entry.Weight, 0, std::numeric_limits<int>::max(), "Gacha weight in " + UID);
        if (entry.Item) {
            // Told once here; every draw holds the amounts in the same range.
            const std::string what = "Gacha reward amount of " + entry.Item->UID;
            // The results are not stored and the authored item stays as it is; GenerateReward
            // repeats the same limits on each draw.
            const int lo = Plumora::Bounds::Clamp(entry.Item->Amount, 0, Plumora::Bounds::MaxItemAmount, what);
            Plumora::Bounds::Clamp(entry.Item->MaxAmount, lo, Plumora::Bounds::MaxItemAmount, what);
        }
        // Weights 1, 3 and 6 are stored as 1, 4 and 10, with TotalWeight ending at 10. The item is
        // shared with the authored data, not copied.
        InnerRewardList->push_back(GachaItem{entry.Item, SaturatingAdd(TotalWeight, weight)});
        TotalWeight = SaturatingAdd(TotalWeight, weight);
    }
}

ItemPtr GachaBox::GenerateReward() const {
    if (!InnerRewardList || InnerRewardList->empty()) {
        Engine::Log::Error("Rewards are null!");
        return nullptr;
    }
    int r = Engine::Random::Range(0, TotalWeight);
    for (auto& entry : *InnerRewardList) {
        // The first running total above r wins. With totals 1, 4 and 10, r = 0 takes the first
        // entry, 1 to 3 the second and 4 to 9 the third.
        if (entry.Weight <= r) continue;
        // An entry without an item keeps its weight, which makes it a chance of drawing nothing.
        if (!entry.Item) return nullptr;
        const Item& t = *entry.Item;
        const int lo = std::clamp(t.Amount, 0, Plumora::Bounds::MaxItemAmount);
        // The upper end is never below lo: Amount 5 with MaxAmount 0 gives the range 5 to 5, a
        // fixed amount.
        const int hi = std::clamp(t.MaxAmount, lo, Plumora::Bounds::MaxItemAmount);
        return Item::Make(t.Type, t.UID, Engine::Random::RangeInclusive(lo, hi), 0);
    }
    // Reached when no running total exceeds r, as when all weights are 0. The fallback keeps the
    // authored amounts instead of rolling one.
    Engine::Log::Error("Couldn't generate reward by weight!");
    // A copy, so no caller can change the authored table through its result.
    const auto& pick = (*InnerRewardList)[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(InnerRewardList->size())))];
    return Item::Clone(pick.Item);
}

ItemList GachaBox::OpenBox(int Amount) const {
    ItemList out;
    for (int i = 0; i < Amount; ++i)
        if (auto reward = GenerateReward()) out.push_back(std::move(reward));
    return out;
}

std::optional<ItemList> GachaBox::GetPossibleRewards() const {
    if (!InnerRewardList || InnerRewardList->empty()) return std::nullopt;
    ItemList out;
    for (auto& entry : *InnerRewardList) {
        if (!entry.Item) continue;
        // Entries of 1 to 3 and 2 to 8 for the same item merge into 1 to 8. Only the clone in out
        // is widened, never the authored item.
        if (auto seen = Plumora::GetFirstWithTypeUID(out, entry.Item)) {
            seen->Amount = std::min(seen->Amount, entry.Item->Amount);
            seen->MaxAmount = std::max(seen->MaxAmount, entry.Item->MaxAmount);
        } else {
            out.push_back(Item::Clone(entry.Item));
        }
    }
    return out;
}

void Gacha::Init(const GachaConfigSO* GConfig) {
    // Cleared before the config is checked, so a null config also removes the old tables.
    GachaBoxes.clear();
    MultiBoxes.reset();
    if (!GConfig) return;
    MultiBoxes = GConfig->MultiBoxes;
    if (!GConfig->Boxes) return;
    for (auto& data : *GConfig->Boxes) {
        if (!data) continue;  // an absent entry has nothing to build
        GachaBox box;
        box.InitBoxWithData(*data);
        GachaBoxes.push_back(std::move(box));
    }
}

// The pointer leads into GachaBoxes and is valid only until the next Init.
const GachaBox* Gacha::FindBox(const std::string& BoxUID) const {
    for (auto& box : GachaBoxes)
        if (box.UID == BoxUID) return &box;
    return nullptr;
}

std::optional<ItemList> Gacha::OpenBox(const std::string& BoxUID, int Amount) const {
    const GachaBox* box = FindBox(BoxUID);
    if (!box) return std::nullopt;
    // The roll count comes from saved and configured numbers: each roll makes an item.
    return box->OpenBox(Plumora::Bounds::Clamp(Amount, 0, Plumora::Bounds::MaxRewardRolls, "Gacha rolls of " + BoxUID));
}

ItemList Gacha::OpenMultiBox(const std::string& UID) const {
    ItemList out;
    auto multi = GetMultiBox(UID);
    if (!multi || !multi->GachaBoxes) return out;
    for (auto& part : *multi->GachaBoxes) {
        if (!part) continue;
        const std::string what = "Gacha draws of " + part->UID;
        const int lo = Plumora::Bounds::Clamp(part->Amount, 0, Plumora::Bounds::MaxRewardRolls, what);
        // The upper end is exclusive: 2 and 5 give 2, 3 or 4 draws.
        int draws = Engine::Random::Range(
            lo, Plumora::Bounds::Clamp(part->MaxAmount, lo, Plumora::Bounds::MaxRewardRolls, what));
        // A name without a matching box is skipped, and the remaining boxes still add their
        // rewards.
        if (auto rewards = OpenBox(part->UID, draws)) out.insert(out.end(), rewards->begin(), rewards->end());
    }
    return out;
}

std::optional<ItemList> Gacha::GetPossibleReward(const std::string& BoxUID) const {
    const GachaBox* box = FindBox(BoxUID);
    if (!box) return std::nullopt;
    return box->GetPossibleRewards();
}

GachaMultiBoxPtr Gacha::GetMultiBox(const std::string& UID) const { return FindMultiBox(MultiBoxes, UID); }

}  // namespace Kordan
