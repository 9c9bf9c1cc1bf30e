// LobbyGameMode: the lobby scene's manager. Its start routine loads the configuration when
// the scene runs on its own, finds the Constructor among its children, starts the player
// data, the garage and the lobby screen, then uncovers the scene.
//
// The profile comes from the scene builder (MyUser). With it, UData is the profile's own
// record and every garage change is saved at once (UpdateCar). Without it (the lobby
// started alone) UData is read from the save and nothing is written back; with
// bAdminConstructorMode on, the garage then offers every catalogue part (10 each, one
// pilot) and a design can be stored under a name into AdminConstructCarBPs, which is
// written to AdminBlueprintsFile in the form of the shipped blueprint lists.
#pragma once
#include <memory>
#include <string>

#include "core/AManager.h"
#include "core/ItemStore.h"
#include "profile/User.h"

namespace Plumora {
class UILoaderBetween;
}

namespace Kordan {

class Constructor;
class UILobby;
class CarBlueprintsConfig;

class LobbyGameMode : public Plumora::AManager<LobbyGameMode> {
public:
    Engine::Ref<Constructor> ConstructorController;
    Engine::Ref<UILobby> UI;
    Engine::Ref<Plumora::UILoaderBetween> Loader;
    // The profile handed in by the scene; empty when the lobby runs alone.
    Engine::Ref<User> MyUser;
    FUserData* UData = nullptr;
    ItemStore AdminItemsMode;
    bool bAdminConstructorMode = false;
    std::shared_ptr<CarBlueprintsConfig> AdminConstructCarBPs;
    std::string AdminBlueprintsFile;
    // Opens the constructor once the lobby has started (as a tap on the car would).
    bool bOpenConstructorOnStart = false;

    void Init() override;
    void Start() override;
    void OnDestroy() override { EndPlay(); }
    void InitRefs();
    void BeginPlay();
    void InitPlayerData();
    bool HasProfile() const { return static_cast<bool>(MyUser); }
    const FCar& GetCurrentCar() const;
    ItemList GetPlayerSpareParts() const;
    ItemList GetEquipedItems() const;
    void UpdateCar();
    void ToggleConstructionMode(bool bOn);
    void LoadCombat();
    void EndPlay();
    void InitAdminConstructorItems();
    ItemList AdminConstructorItems() const;
    void AddCarToTheBP(const std::string& CarName);
    bool ContainsBPCar(const std::string& CarUID) const;
    bool IsStarted() const { return bStarted; }

private:
    Engine::Routine StartRoutine_();
    void WriteAdminBlueprints() const;
    // A saved car may name parts the catalogue no longer has: they leave the car.
    void DropUnknownParts();
    FUserData LocalData;
    bool bStarted = false;
    bool bLoadingCombat = false;
};

}  // namespace Kordan
