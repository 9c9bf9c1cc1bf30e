// Configuration assets by address: "Config/<Name>" is the JSON file assets/config/<Name>.json
// read into its record (the part catalogue, a blueprint list, an item list, a blueprint),
// whose indexes are built at once. A missing or broken asset logs one clear line and answers
// nullptr, so the field that wanted it stays empty.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Kordan {
class CarBlueprintsProvider;
}

namespace Kordan::Content {

// Addresses of the configuration assets the game ships.
namespace ConfigAddress {
inline constexpr const char* AllSpares = "Config/AllSpares";
inline constexpr const char* CarBPs = "Config/CarBPs";
inline constexpr const char* NewUserCar = "Config/NewUserCar";
inline constexpr const char* InitialInventory = "Config/InitialInventory";
inline constexpr const char* EasyCars = "Config/EasyCars";
inline constexpr const char* AllEnemyCarsAvailable = "Config/AllEnemyCarsAvailable";
inline constexpr const char* NonStandardCars = "Config/NonStandardCars";
inline constexpr const char* Tasks = "Config/Tasks";
}  // namespace ConfigAddress

// The file (relative to the asset root) behind a configuration address, or nullopt when the
// address is not one.
std::optional<std::string> ConfigAssetFile(const std::string& address);

// Reads the asset at the address into T and builds its indexes; nullptr (with the reason in
// error) when it is missing or broken.
template <class T>
std::shared_ptr<T> ReadConfigAsset(const std::string& address, std::string& error) {
    auto file = ConfigAssetFile(address);
    if (!file) {
        error = fmt::format("{} is not a configuration address", address);
        return nullptr;
    }
    auto text = Engine::Assets::ReadText(*file);
    if (!text) {
        error = fmt::format("Configuration asset {} ({}) is missing", address, *file);
        return nullptr;
    }
    try {
        auto value = std::make_shared<T>(Engine::Json::parse(*text).get<T>());
        if constexpr (requires(T & t) { t.InitDataTables(); }) value->InitDataTables();
        if constexpr (requires(T & t) { t.BuildTable(); }) value->BuildTable();
        return value;
    } catch (const std::exception& e) {
        error = fmt::format("Configuration asset {} ({}) is broken: {}", address, *file, e.what());
        return nullptr;
    }
}

// The same, logging the reason as an error.
template <class T>
std::shared_ptr<T> LoadConfigAsset(const std::string& address) {
    std::string error;
    auto value = ReadConfigAsset<T>(address, error);
    if (!value) Engine::Log::Error(error);
    return value;
}

// Registers typed loaders, so Engine::Assets::LoadAsync<T>("Config/...") works for the part
// catalogue, blueprint lists, item lists and blueprints.
void RegisterConfigAssetLoaders();

// Gives the blueprint provider its three enemy lists, as the loading scene sets them.
void SetUpCarBlueprintsProvider(CarBlueprintsProvider& Provider);

}  // namespace Kordan::Content
