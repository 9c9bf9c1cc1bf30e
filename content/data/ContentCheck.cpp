#include "content/data/ContentCheck.h"

#include <fmt/format.h>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "content/data/ConfigAssets.h"
#include "content/templates/TemplateCheck.h"
#include "content/templates/Templates.h"
#include "core/Item.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"

namespace Kordan::Content {
namespace {
using Engine::Json;

// The address a template field names, or the fault that it names none.
template <class T>
std::shared_ptr<T> Field(ContentCheck& check, const Json& j, const char* name, const char* fallbackAddress) {
    std::string address = fallbackAddress ? fallbackAddress : "";
    if (j.is_object()) {
        auto it = j.find(name);
        if (it != j.end() && it->is_string())
            address = it->get<std::string>();
        else if (it != j.end() && it->is_object()) {
            try {
                auto v = std::make_shared<T>(it->get<T>());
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
}  // namespace

ContentCheckReport CheckShippedContent() {
    ContentCheck check;
    check.bRequirePartTemplates = kPartTemplatesRequired;
    RegisterTemplates();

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
    if (general && general->Data) {
        bool hasDefault = false;
        for (auto& bp : *general->Data)
            hasDefault = hasDefault || (bp && bp->UID == Constants::Defaults::DefaultAICarUID);
        if (!hasDefault)
            check.Fault(fmt::format("blueprint list CarBPs has no {}, the fallback enemy",
                                    Constants::Defaults::DefaultAICarUID));
    }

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
    return check.Report;
}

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
