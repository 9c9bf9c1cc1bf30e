/*
 * Turns configuration JSON into loot box, gacha, roulette and combat reward objects. The loaders
 * share ReadJson, which logs its own failures, and follow asset references through Referenced. A
 * gacha table with CatalogueParts rules is completed from the current catalogue when loaded, then
 * remembered in PendingTables. ResolveCatalogueParts later runs the same completion again over the
 * remembered tables that are still alive, so tables may be loaded before or after the catalogue.
 */
#include "content/data/LootBoxAssets.h"

#include <fmt/format.h>
#include <cmath>
#include <optional>
#include <vector>

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "content/data/ConfigAssets.h"
#include "core/Configs.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Kordan::Content {
namespace {
using Engine::Json;

struct PartRule {
    FSparePart::ERarity Rarity = FSparePart::ERarity::NONE;
    int Weight = 0;  // the share of the whole rarity
    int Amount = 1;
    int MaxAmount = 1;
};
// Box is the same object the table holds, so completing the rules changes the table's box in
// place.
struct BoxRules {
    BoxDataPtr Box;
    std::vector<GachaItem> Authored;  // the box's own entries, kept apart from the generated ones
    std::vector<PartRule> Rules;
};
// The table is held weakly so that remembering its rules does not keep it alive; expired entries
// are dropped at the next load of a table with rules or the next resolve.
struct TableRules {
    std::weak_ptr<GachaConfigSO> Table;
    std::vector<BoxRules> Boxes;
};
// Tables with catalogue rules that are still alive, to complete when the catalogue comes.
std::vector<TableRules>& PendingTables() {
    static std::vector<TableRules> tables;
    return tables;
}

// The JSON behind a configuration address; nullopt, logged as the other configuration assets
// are, when the address is not one or the file is missing or broken.
std::optional<Json> ReadJson(const std::string& address) {
    auto file = ConfigAssetFile(address);
    if (!file) {
        Engine::Log::Error(fmt::format("{} is not a configuration address", address));
        return std::nullopt;
    }
    auto text = Engine::Assets::ReadText(*file);
    if (!text) {
        Engine::Log::Error(fmt::format("Configuration asset {} ({}) is missing", address, *file));
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Configuration asset {} ({}) is broken: {}", address, *file, e.what()));
        return std::nullopt;
    }
}

// A value that does not fit its record.
void LogBadValue(const std::string& address, const std::exception& e) {
    Engine::Log::Error(fmt::format("Configuration asset {} has a bad value: {}", address, e.what()));
}

// A rarity may be given as a number, cast as it is, or as a name. Names are compared with ToString
// for the values from 0 up to LEGENDARY, so the enum has to stay contiguous over that range. An
// unknown name throws, which makes LoadGachaConfig reject the whole table.
FSparePart::ERarity ParseRarity(const Json& j) {
    if (j.is_number_integer()) return static_cast<FSparePart::ERarity>(j.get<int>());
    auto name = j.get<std::string>();
    for (int r = 0; r <= static_cast<int>(FSparePart::ERarity::LEGENDARY); ++r)
        if (name == ToString(static_cast<FSparePart::ERarity>(r))) return static_cast<FSparePart::ERarity>(r);
    throw Json::other_error::create(501, "unknown rarity: " + name, &j);
}

// Starts from the authored entries each time and replaces RewardsList at the end, so running it
// again does not pile up generated entries. Without a catalogue, only the authored entries remain.
void Complete(BoxRules& box, const SparePartsConfig* catalogue) {
    std::vector<GachaItem> list = box.Authored;
    for (auto& rule : box.Rules) {
        SparePartList parts;
        if (catalogue && catalogue->Data)
            for (auto& p : *catalogue->Data)
                if (p && p->Rarity == rule.Rarity) parts.push_back(p);
        // Besides skipping rules that pay nothing, this keeps the division below from meeting a
        // zero part count.
        if (parts.empty() || rule.Weight <= 0) continue;
        // Each rarity keeps its authored share however many parts it holds (to 1/100).
        int each = std::max(1, static_cast<int>(std::lround(rule.Weight * 100.0 / static_cast<double>(parts.size()))));
        for (auto& p : parts) {
            auto item = KordanStatics::AsItem(p);
            item->Amount = rule.Amount;
            item->MaxAmount = rule.MaxAmount;
            list.push_back(GachaItem{item, each});
        }
    }
    box.Box->RewardsList = std::move(list);
}

// The index is rebuilt last, because the reward lists it is built over have just been replaced.
void Complete(TableRules& table, GachaConfigSO& so, const SparePartsConfig* catalogue) {
    for (auto& box : table.Boxes) Complete(box, catalogue);
    so.BuildTable();
}

const SparePartsConfig* CurrentCatalogue() {
    return Configs::Exist() && Configs::I()->AllSpares ? Configs::I()->AllSpares.get() : nullptr;
}

// An asset field that names another asset by address; nullptr when absent or empty.
template <class T, class Loader>
std::shared_ptr<T> Referenced(const Json& j, const char* field, Loader load) {
    // A wrong type, an absent field and a failed load all give nullptr; the log tells them apart
    // where there was an error.
    std::string address;
    try {
        Engine::JsonReadField(j, field, address);
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("{} must be an asset address: {}", field, e.what()));
        return nullptr;
    }
    return address.empty() ? nullptr : load(address);
}
}  // namespace

GachaConfigPtr LoadGachaConfig(const std::string& address) {
    auto j = ReadJson(address);
    if (!j) return nullptr;
    auto so = std::make_shared<GachaConfigSO>();
    TableRules rules{so, {}};
    try {
        Engine::JsonReadField(*j, "MultiBoxes", so->MultiBoxes);
        if (auto boxes = j->find("Boxes"); boxes != j->end() && boxes->is_array()) {
            so->Boxes.emplace();
            for (auto& bj : *boxes) {
                auto box = std::make_shared<BoxData>(bj.get<BoxData>());
                so->Boxes->push_back(box);
                if (auto r = bj.find("CatalogueParts"); r != bj.end() && r->is_array() && !r->empty()) {
                    // Copies the authored entries before the first completion overwrites
                    // RewardsList; later completions could not separate them from the generated
                    // ones.
                    BoxRules br{box, box->RewardsList.value_or(std::vector<GachaItem>{}), {}};
                    for (auto& rj : *r) {
                        PartRule rule;
                        rule.Rarity = ParseRarity(rj.at("Rarity"));
                        Engine::JsonReadField(rj, "Weight", rule.Weight);
                        Engine::JsonReadField(rj, "Amount", rule.Amount);
                        Engine::JsonReadField(rj, "MaxAmount", rule.MaxAmount);
                        br.Rules.push_back(rule);
                    }
                    rules.Boxes.push_back(std::move(br));
                }
            }
        }
    } catch (const std::exception& e) {
        LogBadValue(address, e);
        return nullptr;
    }
    // Without rules the table does not depend on the catalogue, so it only needs its index and is
    // not remembered.
    if (rules.Boxes.empty()) {
        so->BuildTable();
        return so;
    }
    // Runs even when there is no catalogue yet, so the caller gets a usable table with the
    // authored entries until ResolveCatalogueParts fills in the rest.
    Complete(rules, *so, CurrentCatalogue());
    auto& pending = PendingTables();
    std::erase_if(pending, [](const TableRules& t) { return t.Table.expired(); });
    pending.push_back(std::move(rules));
    return so;
}

void ResolveCatalogueParts(const SparePartsConfig* catalogue) {
    auto& pending = PendingTables();
    std::erase_if(pending, [](const TableRules& t) { return t.Table.expired(); });
    // The lock keeps the table alive while it is being completed. Tables stay in the list
    // afterwards, so a different catalogue can be applied later.
    for (auto& t : pending)
        if (auto so = t.Table.lock()) Complete(t, *so, catalogue);
}

LootBoxConfigPtr LoadLootBoxConfig(const std::string& address) {
    auto j = ReadJson(address);
    if (!j) return nullptr;
    auto so = std::make_shared<LootBoxConfigSO>();
    try {
        Engine::JsonReadField(*j, "StoreSettings", so->StoreSettings);
        Engine::JsonReadField(*j, "LootBoxes", so->LootBoxes);
    } catch (const std::exception& e) {
        LogBadValue(address, e);
        return nullptr;
    }
    // Read outside the try because Referenced handles its own errors. A gacha table that fails to
    // load leaves GACHAData null, but the rest of the configuration is still returned.
    so->GACHAData = Referenced<GachaConfigSO>(*j, "GACHAData", LoadGachaConfig);
    return so;
}

RewardRouletteConfigPtr LoadRewardRouletteConfig(const std::string& address) {
    auto j = ReadJson(address);
    if (!j) return nullptr;
    auto so = std::make_shared<RewardRouletteConfig>();
    try {
        Engine::JsonReadField(*j, "RoulettePossibleRewards", so->RoulettePossibleRewards);
    } catch (const std::exception& e) {
        LogBadValue(address, e);
        return nullptr;
    }
    return so;
}

CombatRewardConfigPtr LoadCombatRewardConfig(const std::string& address) {
    auto j = ReadJson(address);
    if (!j) return nullptr;
    auto so = std::make_shared<CombatRewardConfig>();
    try {
        Engine::JsonReadField(*j, "CombatsTillRolette", so->CombatsTillRolette);
        Engine::JsonReadField(*j, "DefaultReward", so->DefaultReward);
        Engine::JsonReadField(*j, "RouletteDefaultReward", so->RouletteDefaultReward);
    } catch (const std::exception& e) {
        LogBadValue(address, e);
        return nullptr;
    }
    // As with the gacha reference, a roulette that cannot be loaded leaves this null without
    // failing the combat rewards.
    so->RouletteConfig = Referenced<RewardRouletteConfig>(*j, "RouletteConfig", LoadRewardRouletteConfig);
    return so;
}

}  // namespace Kordan::Content
