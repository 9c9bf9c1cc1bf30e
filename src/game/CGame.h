// game/: the game's top, the one folder that knows every subsystem: CGame and the loading
// mode. Nothing below includes it; the combat reaches the game through ICombatHost, which
// CGame installs, and scenes built in content/ hand the lobby what it shows.
//
// CGame: the top-level manager, kept for the whole run. Its children carry the player's
// services; it drives start-up (configuration, loading routine, audio, loot box slots,
// blueprint provider, then the lobby) and the scene flow between "Lobby" and "Combat".
#pragma once
#include <memory>
#include <vector>

#include "combat/ICombatHost.h"
#include "core/AManager.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace Plumora {
struct Item;
class Locale;
class TaskConfigSO;
class Audio;
}  // namespace Plumora

namespace Kordan {

class User;
class LootBoxController;
class CarBlueprintsProvider;
class CNotifications;
class AnalyticsManager;
class KordanTaskFactory;
struct FLootBox;
struct FLootBoxStore;

class CGame : public Plumora::AManager<CGame>, public ICombatHost {
public:
    Engine::Ref<Plumora::Audio> Audio;
    Engine::Ref<Plumora::Locale> Locale;
    Engine::Ref<User> MyUser;
    Engine::Ref<LootBoxController> LBCtr;
    Engine::Ref<CNotifications> Notifications;
    Engine::Ref<AnalyticsManager> Analytics;
    Engine::Ref<CarBlueprintsProvider> CarProvider;
    // The daily tasks: every scene after loading gets a task master started with this
    // configuration and the game's factory.
    std::shared_ptr<Plumora::TaskConfigSO> TaskConfig;
    std::shared_ptr<KordanTaskFactory> TaskFactory;

    bool DontDOnLoad() const override { return true; }
    void Init() override;
    void Start() override;
    void OnDestroy() override;

    void InitRefs();
    void AddCombatReward(const std::shared_ptr<Plumora::Item>& I) override;
    void OnCombatEndOKClick() override;
    User* GetProfile() override;
    int FreeSlotIndex() override;
    int LootBoxRewardAmount(const std::string& UID) override;
    bool OpenLootBoxNow(const std::string& UID, std::function<void(const ItemList&)> OnOpened) override;
    CarBlueprintsProvider* GetBlueprints() override;
    AnalyticsManager* GetAnalytics() override;
    void I_EventOnLoadingRoutineComplete();
    void LBCtr_EventOnInitDone(const FLootBoxStore& PlayerBoxes);
    void LBCtr_EventOnLootBoxOpenReward(std::shared_ptr<FLootBox> Box, int Amount,
                                        const std::vector<std::shared_ptr<Plumora::Item>>& Reward);
    void SceneManager_activeSceneChanged(Engine::Scene oldScene, Engine::Scene newScene);
    // Grants an item won outside a combat or a box (a task, a road level): a loot box takes a
    // free slot and starts opening, or opens at once when the row is full; anything else
    // enters the inventory. The profile is saved.
    void GrantReward(const std::shared_ptr<Plumora::Item>& I);

private:
    Engine::Routine StartRoutine_();
    void StartTaskMaster();
    bool bSceneSubscribed = false;
};

}  // namespace Kordan
