/*
 * Owns the start order of the lobby and decides which player record the garage works on. UData
 * points either into the profile or at LocalData, and the constructor edits the car through it, so
 * it must be set before the garage begins. The getters turn that record into item lists for the
 * constructor's stores. In admin mode without a profile, the parts come from a store built from
 * the catalogue, and AddCarToTheBP exports the edited car.
 */
#include "garage/LobbyGameMode.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "car/CarBlueprintsConfig.h"
#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "engine/core/Runtime.h"
#include "garage/Constructor.h"
#include "garage/UILobby.h"
#include "ui/UILoaderBetween.h"

namespace Kordan {
using namespace KordanStatics;

void LobbyGameMode::Init() {
    // A loader set by the scene is kept; otherwise the first one found is used, and with none the
    // later steps go on without a cover.
    if (Loader) return;
    auto loaders = Engine::Runtime::Get().FindAll<Plumora::UILoaderBetween>(true);
    if (!loaders.empty()) Loader = loaders.front();
}

void LobbyGameMode::Start() { StartRoutine(StartRoutine_()); }

// The configuration comes first because InitPlayerData checks the car against the catalogue. The
// cover is lifted only after everything has begun, and the constructor opens last, when the screen
// behind it is filled.
Engine::Routine LobbyGameMode::StartRoutine_() {
    if (!Configs::Exist()) co_await Configs::Load();
    InitRefs();
    BeginPlay();
    if (Loader) Loader->Hide(nullptr, false);
    if (bOpenConstructorOnStart && UI) UI->ToggleConstructorMode(true);
}

void LobbyGameMode::InitRefs() {
    ConstructorController = gameObject()->GetComponentInChildren<Constructor>(true);
    if (!ConstructorController) Engine::Log::Error("Unable to find Constructor component!", this);
}

void LobbyGameMode::BeginPlay() {
    // Comes before the constructor, which takes its car pointer and both item lists from UData.
    InitPlayerData();
    if (ConstructorController) ConstructorController->BeginPlay();
    if (UI) UI->BeginPlay();
    bStarted = true;
}

void LobbyGameMode::InitPlayerData() {
    if (MyUser) {
        UData = &MyUser->Data;
    } else {
        // Kept in a member, not a local, because UData and the constructor's CarBlueprint go on
        // pointing into it.
        LocalData = User::LoadData();
        UData = &LocalData;
        InitAdminConstructorItems();
    }
    DropUnknownParts();
}

void LobbyGameMode::DropUnknownParts() {
    auto& parts = UData->UserCar.Parts;
    // Without a catalogue nothing is dropped, since every part would look unknown and the car
    // would be stripped.
    if (!parts || !Configs::Exist() || !Configs::I()->AllSpares) return;
    // Collected first and removed afterwards, because RemovePart changes the list being walked.
    std::vector<SparePartPtr> unknown;
    for (auto& p : *parts)
        if (p && !Configs::I()->AllSpares->GetByUID(p->UID)) unknown.push_back(p);
    for (auto& p : unknown) {
        Engine::Log::Warning(fmt::format("The saved car had an unknown part ({}); it was taken off", p->UID), this);
        UData->UserCar.RemovePart(p->Slot);
    }
    // Saved at once, so the fight and the next start see the same car as the garage.
    if (!unknown.empty() && MyUser) MyUser->SaveData();
}

// Before InitPlayerData has run it falls back to LocalData, so the returned reference is valid at
// any time.
const FCar& LobbyGameMode::GetCurrentCar() const { return UData ? UData->UserCar : LocalData.UserCar; }

// The catalogue store is used only when there is no profile; with one, the player's inventory
// counts even if the admin flag is on.
ItemList LobbyGameMode::GetPlayerSpareParts() const {
    if (bAdminConstructorMode && !MyUser) return AdminConstructorItems();
    return UData ? AllSpareParts(UData->Inv) : ItemList{};
}

// Gives one entry per placed part, not one per kind: two equal wheels make two entries, and the
// constructor subtracts them one by one.
ItemList LobbyGameMode::GetEquipedItems() const {
    ItemList out;
    if (!UData || !UData->UserCar.Parts) return out;
    for (auto& p : *UData->UserCar.Parts)
        if (auto i = AsItem(p)) out.push_back(i);
    return out;
}

void LobbyGameMode::UpdateCar() {
    // The constructor edits the profile's own car record, so saving the profile saves it.
    if (MyUser) MyUser->SaveData();
}

void LobbyGameMode::ToggleConstructionMode(bool bOn) {
    if (UI) UI->ToggleConstructorMode(bOn);
}

void LobbyGameMode::LoadCombat() {
    // Stops a second call from starting another load while the cover is still closing. The flag is
    // not reset in this class.
    if (bLoadingCombat) return;
    bLoadingCombat = true;
    auto load = [] { Engine::SceneManager::LoadScene(Constants::Scenes::Combat); };
    if (Loader)
        Loader->Show(load, false);
    else
        load();
}

void LobbyGameMode::EndPlay() {
    if (ConstructorController) ConstructorController->EndPlay();
}

void LobbyGameMode::InitAdminConstructorItems() {
    if (!bAdminConstructorMode || !Configs::Exist() || !Configs::I()->AllSpares || !Configs::I()->AllSpares->Data)
        return;
    // Starts from an empty store, so running this again does not add the amounts on top of the old
    // ones.
    AdminItemsMode = ItemStore();
    for (auto& part : *Configs::I()->AllSpares->Data) {
        auto item = AsItem(part);
        if (!item) continue;
        item->Amount = part->MyType == FSparePart::EType::PILOT ? 1 : 10;
        AdminItemsMode.Add(item, true);
    }
}

// Flattens the store, which is keyed by type and then by UID, into one list. A store without data
// gives an empty list.
ItemList LobbyGameMode::AdminConstructorItems() const {
    ItemList out;
    if (!AdminItemsMode.Data) return out;
    for (auto& [type, byUid] : *AdminItemsMode.Data)
        for (auto& [uid, item] : byUid) out.push_back(item);
    return out;
}

bool LobbyGameMode::ContainsBPCar(const std::string& CarUID) const {
    if (!AdminConstructCarBPs || !AdminConstructCarBPs->Data) return false;
    for (auto& bp : *AdminConstructCarBPs->Data)
        if (bp && bp->UID == CarUID) return true;
    return false;
}

// Stores a short copy of the edited car under CarName and rewrites the file. An empty name, a
// missing car or a name already in the list changes nothing, so names stay unique among designs
// added here.
void LobbyGameMode::AddCarToTheBP(const std::string& CarName) {
    auto* car = ConstructorController ? ConstructorController->CarBlueprint : nullptr;
    if (CarName.empty() || !car) return;
    if (!AdminConstructCarBPs) AdminConstructCarBPs = std::make_shared<CarBlueprintsConfig>();
    if (ContainsBPCar(CarName)) {
        Engine::Log::Error("Already contains car with UID: " + CarName, this);
        return;
    }
    auto bp = AsFCarShort(car);
    if (!bp) return;
    bp->UID = CarName;
    // The list inside a config may be unset, so it is created before the first design is pushed.
    if (!AdminConstructCarBPs->Data) AdminConstructCarBPs->Data.emplace();
    AdminConstructCarBPs->Data->push_back(bp);
    Engine::Log::Warning("ADd car with UID: " + CarName, this);
    WriteAdminBlueprints();
}

void LobbyGameMode::WriteAdminBlueprints() const {
    if (AdminBlueprintsFile.empty() || !AdminConstructCarBPs) return;
    std::error_code ec;
    // The error code keeps a failure here from throwing. If the folder is really missing, the
    // stream fails to open and the check at the end reports it.
    std::filesystem::create_directories(std::filesystem::path(AdminBlueprintsFile).parent_path(), ec);
    // The whole list is written each time, so the old content is cut off first.
    std::ofstream out(AdminBlueprintsFile, std::ios::trunc);
    Engine::Json j = *AdminConstructCarBPs;
    out << j.dump(2) << '\n';
    if (!out) Engine::Log::Error("Unable to write the blueprint list: " + AdminBlueprintsFile, this);
}

}  // namespace Kordan
