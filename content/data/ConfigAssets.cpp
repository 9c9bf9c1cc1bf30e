/*
 * Maps configuration addresses to JSON files and hooks them into the engine's typed loading. The
 * registered loaders hand failures back through the error string, while the provider's lists are
 * loaded through the variant that logs them.
 */
#include "content/data/ConfigAssets.h"

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/SparePartsConfig.h"
#include "core/Item.h"
#include "profile/CarBlueprintsProvider.h"

namespace Kordan::Content {

std::optional<std::string> ConfigAssetFile(const std::string& address) {
    constexpr std::string_view prefix = "Config/";
    // The prefix alone is refused too, since it names no file. Config/CarBPs passes and becomes
    // config/CarBPs.json.
    if (address.size() <= prefix.size() || address.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string name = address.substr(prefix.size());
    if (name.find("..") != std::string::npos) return std::nullopt;  // stays inside the asset folder
    return "config/" + name + ".json";
}

namespace {
template <class T>
void RegisterLoader() {
    Engine::Assets::RegisterLoader<T>(
        [](const std::string& address, std::string& error) { return ReadConfigAsset<T>(address, error); });
}
}  // namespace

void RegisterConfigAssetLoaders() {
    RegisterLoader<SparePartsConfig>();
    RegisterLoader<CarBlueprintsConfig>();
    RegisterLoader<ItemsSO>();
    RegisterLoader<FCarShort>();
}

void SetUpCarBlueprintsProvider(CarBlueprintsProvider& Provider) {
    // The lists load independently: one that fails is left null and the others are still set.
    Provider.EasyCars = LoadConfigAsset<CarBlueprintsConfig>(ConfigAddress::EasyCars);
    Provider.AllEnemyCarsAvailable = LoadConfigAsset<CarBlueprintsConfig>(ConfigAddress::AllEnemyCarsAvailable);
    Provider.NonStandardCars = LoadConfigAsset<CarBlueprintsConfig>(ConfigAddress::NonStandardCars);
}

}  // namespace Kordan::Content
