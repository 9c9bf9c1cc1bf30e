/*
 * Walks the shipped configuration from the template outward, gathering faults in one ContentCheck
 * instead of stopping at the first. CheckShippedContent parses config/Configs.json, resolves its
 * asset fields through Field and hands the results to the checks. The part catalogue comes first
 * because the vehicle, blueprint and inventory checks are given it to compare against. A value
 * that fails to load leaves its fault and travels on as a null pointer, so one broken asset does
 * not hide faults elsewhere. CheckTasks covers the daily tasks and their reward road, and
 * RunContentCheck prints the report and turns it into 0 or 1.
 */
#include "content/data/ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "content/data/ConfigAssets.h"
#include "content/data/LootBoxAssets.h"
#include "content/templates/TemplateCheck.h"
#include "content/templates/Templates.h"
#include "core/Item.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "game/KordanTasks.h"
#include "progression/TaskConfigSO.h"

namespace Kordan::Content {
namespace {
using Engine::Json;

// The address a template field names, or the fault that it names none.
template <class T>
std::shared_ptr<T> Field(ContentCheck& check, const Json& j, const char* name, const char* fallbackAddress) {
    // A field may hold an address or the asset itself, written inline as an object. With a
    // fallback, an absent field or one of another type falls through to the fallback address;
    // without one it is a fault. The string and fallback cases then share the single read at the
    // end.
    std::string address = fallbackAddress ? fallbackAddress : "";
    if (j.is_object()) {
        auto it = j.find(name);
        if (it != j.end() && it->is_string())
            address = it->get<std::string>();
        else if (it != j.end() && it->is_object()) {
            try {
                auto v = std::make_shared<T>(it->get<T>());
                // Types that have InitDataTables or BuildTable get it run here, before a check
                // sees the value. The requires tests let types with neither compile through the
                // same template.
                if constexpr (requires(T & t) { t.InitDataTables(); }) v->InitDataTables();
                if constexpr (requires(T & t) { t.BuildTable(); }) v->BuildTable();
                return v;
            } catch (const std::exception& e) {
                check.Fault(fmt::format("the configuration template's {} is broken: {}", name, e.what()));
                return nullptr;
            }
        } else if (!fallbackAddress) {
            check.Fault(fmt::format("the configuration template does not name its {}", name));
            return nullptr;
        }
    }
    std::string error;
    auto value = ReadConfigAsset<T>(address, error);
    if (!value) check.Fault(error);
    return value;
}

// A prototype's amount range: at least 1, upper end not below the lower.
void CheckRange(ContentCheck& check, const std::string& where, const ItemPtr& range) {
    // Amount is the lower end and MaxAmount the upper. 3..3 passes as a fixed amount, while 5..3
    // and 0..4 are faults.
    if (!range)
        check.Fault(fmt::format("{} has none", where));
    else if (range->Amount < 1 || range->MaxAmount < range->Amount)
        check.Fault(fmt::format("{} is {}..{}; it needs 1 or more, the upper end not below the lower", where,
                                range->Amount, range->MaxAmount));
}

// The daily tasks: prototypes the game can count, a multiplier for every difficulty a set
// uses, a first pack of known prototypes, and a road whose levels rise and pay known boxes.
void CheckTasks(ContentCheck& check) {
    std::string error;
    auto tasks = ReadConfigAsset<Plumora::TaskConfigSO>(ConfigAddress::Tasks, error);
    if (!tasks) {
        check.Fault(error);
        return;
    }
    // Only a missing asset or a missing road ends this check early; the other faults are noted and
    // the walk goes on.
    if (tasks->AllTasks.empty()) check.Fault("the task configuration has no tasks");
    std::set<std::string> uids;
    for (auto& t : tasks->AllTasks) {
        // The messages below name a task by its UID, so a prototype without one is skipped whole.
        // It also stays out of uids, which the first pack is compared with later.
        if (!t || t->UID.empty()) {
            check.Fault("a task prototype has no UID");
            continue;
        }
        if (!uids.insert(t->UID).second) check.Fault(fmt::format("task {} is listed twice", t->UID));
        if (!KordanTaskFactory::Knows(t->ImplUID))
            check.Fault(fmt::format("task {} is counted by {}, which the game does not know", t->UID, t->ImplUID));
        CheckRange(check, fmt::format("task {}'s target range", t->UID), t->Progress);
        CheckRange(check, fmt::format("task {}'s reward range", t->UID), t->Reward);
    }
    if (tasks->Available().empty()) check.Fault("the task configuration has no task that can be drawn");
    if (!tasks->TasksDifficultiesBlueprint || tasks->TasksDifficultiesBlueprint->empty())
        check.Fault("the task configuration has no difficulties for a day's set");
    // A difficulty serves as an index into the multipliers, so the highest one used plus 1 is the
    // size needed. A set of difficulties 0, 0 and 2 needs 3 multipliers; with no sets at all, 1 is
    // still needed.
    std::size_t neededMultipliers = 1;  // the first pack is easy
    if (tasks->TasksDifficultiesBlueprint)
        for (auto d : *tasks->TasksDifficultiesBlueprint)
            neededMultipliers = std::max(neededMultipliers, static_cast<std::size_t>(d) + 1);
    if (tasks->DifficultyMultipliers.size() < neededMultipliers)
        check.Fault(fmt::format("the task configuration has {} difficulty multipliers; its sets need {}",
                                tasks->DifficultyMultipliers.size(), neededMultipliers));
    for (auto& m : tasks->DifficultyMultipliers)
        if (m.x <= 0 || m.y <= 0) check.Fault("a task difficulty multiplier is not above 0");
    for (auto& uid : tasks->FirstTasksPack)
        if (!uids.count(uid)) check.Fault(fmt::format("the first task pack names {}, which is no task", uid));

    auto road = tasks->RewardRoadConfig;
    if (!road) {
        check.Fault("the task configuration has no reward road");
        return;
    }
    if (road->Key.empty()) check.Fault("the reward road has no save key");
    if (road->Levels.size() < 2) check.Fault("the reward road needs two levels or more");
    // The empty test must come first, since front() on an empty vector is undefined. An empty road
    // has already been reported by the size test above.
    if (!road->Levels.empty() && road->Levels.front().Required != 0)
        check.Fault("the reward road's first level must need 0 points");
    // May be null when the loot box configuration fails to load; the reason then goes to the log
    // and not to the report. Each loot box reward on the road becomes a fault in that case,
    // because no kind can be confirmed.
    auto boxes = LoadLootBoxConfig(LootBoxConfigAddress);
    for (std::size_t i = 0; i < road->Levels.size(); ++i) {
        const auto& level = road->Levels[i];
        // Required must rise strictly: with 0, 10, 10 the third entry is a fault, reported as
        // level 3 because messages count from 1.
        if (i > 0 && level.Required <= road->Levels[i - 1].Required)
            check.Fault(fmt::format("reward road level {} does not need more points than the one before", i + 1));
        // A level may pay nothing by having no reward; a reward that is present must have an
        // amount of 1 or more.
        if (!level.Reward) continue;
        if (level.Reward->Amount < 1) check.Fault(fmt::format("reward road level {} pays nothing", i + 1));
        if (Plumora::IsLootBox(level.Reward) && !(boxes && boxes->GetBox(level.Reward->UID)))
            check.Fault(
                fmt::format("reward road level {} pays a {} box, which is no loot box kind", i + 1, level.Reward->UID));
    }
}
}  // namespace

ContentCheckReport CheckShippedContent() {
    ContentCheck check;
    check.bRequirePartTemplates = kPartTemplatesRequired;
    RegisterTemplates();

    // Stays a null value when the file is missing or broken. The later code tests is_object before
    // looking fields up, so the checks that do not depend on the template still run.
    Json configs;
    if (auto text = Engine::Assets::ReadText("config/Configs.json")) {
        try {
            configs = Json::parse(*text);
        } catch (const std::exception& e) {
            check.Fault(fmt::format("the configuration template config/Configs.json is broken: {}", e.what()));
        }
    } else {
        check.Fault("the configuration template config/Configs.json is missing");
    }

    auto catalogue = Field<SparePartsConfig>(check, configs, "AllSpares", nullptr);
    check.CheckCatalogue(catalogue.get());
    CheckVehicleTemplates(check, catalogue.get());

    auto general = Field<CarBlueprintsConfig>(check, configs, "CarBPs", nullptr);
    check.CheckBlueprintList("CarBPs", general.get(), catalogue.get());
    // The list is searched for the fallback enemy only when it loaded, so a list that is missing
    // altogether is not also blamed for lacking that car. Null entries are stepped over here.
    if (general && general->Data) {
        bool hasDefault = false;
        for (auto& bp : *general->Data)
            hasDefault = hasDefault || (bp && bp->UID == Constants::Defaults::DefaultAICarUID);
        if (!hasDefault)
            check.Fault(fmt::format("blueprint list CarBPs has no {}, the fallback enemy",
                                    Constants::Defaults::DefaultAICarUID));
    }

    // Kept in a variable because the initial inventory is checked against this car as well as
    // against the catalogue.
    auto newCar = Field<FCarShort>(check, configs, "NewUserCar", nullptr);
    check.CheckBlueprint("the new player's car", newCar.get(), catalogue.get());
    auto inventory = Field<ItemsSO>(check, configs, "InitialInventory", nullptr);
    check.CheckInitialInventory(inventory.get(), catalogue.get(), newCar.get());

    std::vector<Engine::Color> colors;
    if (configs.is_object()) {
        try {
            Engine::JsonReadField(configs, "RarityColors", colors);
        } catch (const std::exception& e) {
            check.Fault(fmt::format("the configuration template's RarityColors are broken: {}", e.what()));
        }
    }
    check.CheckRarityColors(colors);
    for (const char* colour : {"PlayerColor", "EnemyColor"})
        if (!configs.is_object() || !configs.contains(colour))
            check.Fault(fmt::format("the configuration template has no {}", colour));

    // The blueprint provider's lists, as the loading scene gives them.
    Json none;
    // These lists are not fields of the template. Passing the null none makes Field skip its
    // lookup and read the fallback address directly; the name argument then plays no part in
    // finding the asset.
    check.CheckBlueprintList("EasyCars",
                             Field<CarBlueprintsConfig>(check, none, "EasyCars", ConfigAddress::EasyCars).get(),
                             catalogue.get());
    check.CheckBlueprintList(
        "AllEnemyCarsAvailable",
        Field<CarBlueprintsConfig>(check, none, "AllEnemyCarsAvailable", ConfigAddress::AllEnemyCarsAvailable).get(),
        catalogue.get(), true);
    check.CheckBlueprintList(
        "NonStandardCars",
        Field<CarBlueprintsConfig>(check, none, "NonStandardCars", ConfigAddress::NonStandardCars).get(),
        catalogue.get());
    CheckTasks(check);
    return check.Report;
}

// Notes are printed but do not add to the fault count. One fault and two notes end in "content
// check: 1 fault (2 notes)".
int RunContentCheck(std::ostream& out) {
    auto report = CheckShippedContent();
    for (auto& n : report.Notes) out << n << "\n";
    for (auto& f : report.Faults) out << "fault: " << f << "\n";
    if (report.Ok())
        out << "content check: no faults";
    else
        out << fmt::format("content check: {} fault{}", report.Faults.size(), report.Faults.size() == 1 ? "" : "s");
    if (!report.Notes.empty()) out << fmt::format(" ({} notes)", report.Notes.size());
    out << "\n";
    return report.Ok() ? 0 : 1;
}

}  // namespace Kordan::Content
