/*
 * Ties the player's services together and drives the game from start-up to the lobby and through
 * combats. Init finds the services and installs this object as the combat host; the start routine
 * then loads the configuration and starts the loading mode. From there a chain of events leads on:
 * loading complete starts the loot box slots, and slots ready starts the blueprint provider and
 * opens the lobby. Later, scene changes switch the slot tick and start the task master, while box
 * rewards flow through one listener into the profile.
 */
#include "game/CGame.h"

#include <fmt/format.h>

#include "core/Configs.h"
#include "core/Constants.h"
#include "core/Item.h"
#include "core/Locale.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "game/KordanTasks.h"
#include "game/LoadingGameMode.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "profile/CarBlueprintsProvider.h"
#include "profile/User.h"
#include "progression/ATaskMaster.h"
#include "services/AnalyticsManager.h"
#include "services/Audio.h"
#include "services/CNotifications.h"
#include "ui/UILoaderBetween.h"

namespace Kordan {

void CGame::Init() {
    AManager::Init();
    // Must precede the factory setup, which copies the LBCtr reference found here.
    InitRefs();
    TaskFactory = std::make_shared<KordanTaskFactory>();
    TaskFactory->Boxes = LBCtr;
    ICombatHost::Install(this, this);
}

namespace {
template <class T>
Engine::Ref<T> FindService(Engine::GameObject* root, const char* missing) {
    T* t = root->GetComponentInChildren<T>(true);
    // A missing service is logged but doesn't stop start-up; the reference stays empty, which is
    // why the methods below test it before use.
    if (!t) Engine::Log::Error(missing, root);
    return Engine::Ref<T>(t);
}
}  // namespace

void CGame::InitRefs() {
    auto* go = gameObject();
    MyUser = FindService<User>(go, "Unable to find User!");
    LBCtr = FindService<LootBoxController>(go, "Unable to find LootBoxController!");
    CarProvider = FindService<CarBlueprintsProvider>(go, "Unable to find CarBLueprintProvider!");
    Locale = FindService<Plumora::Locale>(go, "Unable to find Locale!");
    Audio = FindService<Plumora::Audio>(go, "Unable to find Audio Comp!");
    Notifications = FindService<CNotifications>(go, "Unable to find Notifications Comp!");
    Analytics = FindService<AnalyticsManager>(go, "Unable to find Analytics Comp!");
    if (CarProvider) CarProvider->Profile = MyUser;
    // Box reminders read the slot row while the game manager lives.
    if (Notifications) {
        // The callback holds its own reference to the controller rather than to this manager, and
        // answers with an empty list once the controller is gone.
        Engine::Ref<LootBoxController> boxes = LBCtr;
        Notifications->OpeningBoxes = [boxes]() -> std::vector<OpeningBoxReminder> {
            if (!boxes) return {};
            return boxes->OpeningBoxReminders();
        };
    }
}

void CGame::Start() { StartRoutine(StartRoutine_()); }

Engine::Routine CGame::StartRoutine_() {
    // Waits for the configuration, so that loading doesn't begin without it.
    if (!Configs::Exist()) co_await Configs::Load();
    if (LoadingGameMode::Exist()) {
        // Subscribed before loading starts, so the completion event can't be missed however early
        // it comes.
        LoadingGameMode::I()->EventOnComplete.Add(this, &CGame::I_EventOnLoadingRoutineComplete);
        LoadingGameMode::I()->StartLoading();
    }
    Engine::SceneManager::ActiveSceneChanged().Add(this, &CGame::SceneManager_activeSceneChanged);
    // OnDestroy may run before the routine gets this far; the flag makes it remove only a
    // subscription that was made.
    bSceneSubscribed = true;
}

void CGame::OnDestroy() {
    // A second CGame destroys itself at once; only the installed one steps down.
    if (ICombatHost::Get() == this) ICombatHost::Install(nullptr, nullptr);
    if (bSceneSubscribed)
        Engine::SceneManager::ActiveSceneChanged().Remove(this, &CGame::SceneManager_activeSceneChanged);
}

void CGame::I_EventOnLoadingRoutineComplete() {
    if (!LoadingGameMode::Exist()) return;
    LoadingGameMode::I()->EventOnComplete.Remove(this, &CGame::I_EventOnLoadingRoutineComplete);
    if (Audio) Audio->Init();
    if (!LBCtr) return;  // logged by InitRefs; start-up cannot go on without the slots
    // Added before BeginPlay, so the event is caught even if the slots are ready at once.
    LBCtr->EventOnInitDone.Add(this, &CGame::LBCtr_EventOnInitDone);
    LBCtr->BeginPlay();
}

void CGame::LBCtr_EventOnInitDone(const FLootBoxStore&) {
    LBCtr->ToggleTickCoroutine(true);
    // This step runs once: a later init event would otherwise add the reward listener again and
    // grant each box's items twice.
    LBCtr->EventOnInitDone.Remove(this, &CGame::LBCtr_EventOnInitDone);
    LBCtr->EventOnLootBoxOpenReward.Add(this, &CGame::LBCtr_EventOnLootBoxOpenReward);
    if (CarProvider) CarProvider->BeginPlay();
    if (auto* loader = Engine::Runtime::Get().FindFirst<Plumora::UILoaderBetween>(true))
        loader->Show([] { Engine::SceneManager::LoadScene(Constants::Scenes::Lobby); }, false);
    else
        Engine::SceneManager::LoadScene(Constants::Scenes::Lobby);
}

void CGame::LBCtr_EventOnLootBoxOpenReward(std::shared_ptr<FLootBox>, int,
                                           const std::vector<std::shared_ptr<Plumora::Item>>& Reward) {
    if (!MyUser) return;
    // Items are stored and saved in whatever scene the box opens; only the panel below is limited
    // to the lobby.
    MyUser->Data.Inv.Add(Reward, true);
    MyUser->SaveData();
    if (Engine::SceneManager::GetActiveScene().name != Constants::Scenes::Lobby) return;
    if (auto* panel = Engine::Runtime::Get().FindFirst<UILootboxRewardPanel>(true)) panel->Show(Reward);
}

void CGame::AddCombatReward(const std::shared_ptr<Plumora::Item>& I) {
    if (!I || I->Type.empty()) {
        Engine::Log::Error(fmt::format("Something wrong with combat reward! {}", I ? I->ToString() : std::string()));
        return;
    }
    if (Plumora::IsLootBox(I)) {
        if (!LBCtr) return;
        int slot = LBCtr->AddBox(I->UID);
        // For a loot box, MaxAmount carries the slot number back to whoever holds the item.
        I->MaxAmount = slot;
        LBCtr->StartOpen(slot);
        return;
    }
    if (MyUser) MyUser->Data.Inv.Add(I, true);
}

void CGame::OnCombatEndOKClick() {
    Engine::SceneManager::LoadScene(Constants::Scenes::Lobby);
    if (CarProvider) CarProvider->Save();
}

User* CGame::GetProfile() { return MyUser.Get(); }

int CGame::FreeSlotIndex() { return LBCtr ? LBCtr->FreeSlotIndex() : -1; }

int CGame::LootBoxRewardAmount(const std::string& UID) {
    auto box = LBCtr && LBCtr->Data ? LBCtr->Data->GetBox(UID) : nullptr;
    // -1 stands for no known box, and also for slots that are not loaded.
    return box ? box->RewardAmount : -1;
}

bool CGame::OpenLootBoxNow(const std::string& UID, std::function<void(const ItemList&)> OnOpened) {
    auto box = LBCtr && LBCtr->Data ? LBCtr->Data->GetBox(UID) : nullptr;
    // On false the callback is never called, so the caller must handle that case itself.
    if (!box) return false;
    // The inventory gets the items through the game's own listener (added first, so it runs
    // first); the caller hears of them once, for this box only.
    auto once = std::make_shared<std::uint64_t>(0);
    // The listener needs its own id to remove itself, but Add returns the id only after the
    // listener is built. Both share the holder, which is filled before OpenBox is called.
    Engine::Ref<LootBoxController> ctr(LBCtr.Get());
    *once = LBCtr->EventOnLootBoxOpenReward.Add(
        [ctr, once, OnOpened](std::shared_ptr<FLootBox>, int, const ItemList& Reward) {
            if (auto* c = ctr.Get()) c->EventOnLootBoxOpenReward.Remove(*once);
            if (OnOpened) OnOpened(Reward);
        });
    LBCtr->OpenBox(box, 1);
    return true;
}
CarBlueprintsProvider* CGame::GetBlueprints() { return CarProvider.Get(); }
AnalyticsManager* CGame::GetAnalytics() { return Analytics.Get(); }

void CGame::StartTaskMaster() {
    // Called on every scene change outside loading, so an existing master is kept and a new one is
    // made only when there is none.
    if (!TaskConfig || Plumora::ATaskMaster::Exist()) return;
    auto* master = Engine::GameObject::Create("ATaskMaster")->AddComponent<Plumora::ATaskMaster>();
    // The task list has to be in place before BeginPlay starts the master.
    master->AllTasks = TaskConfig;
    master->BeginPlay(TaskFactory);
}

void CGame::GrantReward(const std::shared_ptr<Plumora::Item>& I) {
    if (!I || I->Type.empty() || I->Amount <= 0) return;
    if (Plumora::IsLootBox(I)) {
        if (!LBCtr) return;
        // Each unit of Amount is a box of its own: with an amount of 3 and one free slot, the
        // first box takes the slot and the other two are opened at once.
        for (int n = 0; n < I->Amount; ++n) {
            if (LBCtr->FreeSlotIndex() >= 0) {
                LBCtr->StartOpen(LBCtr->AddBox(I->UID));
                continue;
            }
            // A full row opens the box at once rather than lose it.
            auto box = LBCtr->Data ? LBCtr->Data->GetBox(I->UID) : nullptr;
            if (box) LBCtr->OpenBox(box, 1);
        }
        return;
    }
    if (!MyUser) return;
    MyUser->Data.Inv.Add(I, true);
    MyUser->SaveData();
}

void CGame::SceneManager_activeSceneChanged(Engine::Scene, Engine::Scene newScene) {
    // Placed before the controller check, so tasks start even when there are no loot box slots.
    if (newScene.name != Constants::Scenes::Loading) StartTaskMaster();
    if (!LBCtr) return;
    // The first lobby load finds the tick already running (started when the slots were
    // loaded); switching only on a real change keeps that from logging a false error.
    if (newScene.name == Constants::Scenes::Lobby && !LBCtr->IsTicking())
        LBCtr->ToggleTickCoroutine(true);
    else if (newScene.name == Constants::Scenes::Combat && LBCtr->IsTicking())
        LBCtr->ToggleTickCoroutine(false);
}

}  // namespace Kordan
