// The game's daily tasks in the running game: the task master of each scene, the counts of
// boxes opened and combats fought and won, and the tasks screen's claims.
#include <gtest/gtest.h>

#include "combat/CombatGameMode.h"
#include "content/scenes/Scenes.h"
#include "core/Persistence.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "game/KordanTasks.h"
#include "lootbox/LootBoxController.h"
#include "profile/User.h"
#include "progression/ATaskMaster.h"
#include "progression/UITasksScreen.h"
#include "support/GameFixture.h"
#include "ui/UITermsPanel.h"

using namespace Engine;
using namespace Kordan;
using Plumora::ATaskMaster;
using Plumora::FTask;
using Plumora::FTaskPtr;

class KordanTasksTest : public TestSupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Prefs::SetInt(Constants::SaveKeys::HasUser, 1);  // the terms were accepted before
    }
    void ToLobby() {
        Boot();
        ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
        Step(5);
    }
    static FTaskPtr Task(const char* ImplUID) {
        for (auto& t : ATaskMaster::I()->SaveData->Data)
            if (t->ImplUID == ImplUID) return t;
        return nullptr;
    }
    static FTaskPtr Stored(const char* ImplUID) {
        auto stored = ATaskMaster::Load(Constants::SaveKeys::TaskMasterKey);
        if (stored)
            for (auto& t : stored->Data)
                if (t->ImplUID == ImplUID) return t;
        return nullptr;
    }
    static int Boxes() {
        int n = 0;
        for (auto& b : CGame::I()->LBCtr->PlayerBoxes.Slots) n += b && !b->UID.empty() ? 1 : 0;
        return n;
    }
};

// Every scene after loading has its master over the shipped configuration; boxes opened in
// the lobby and combats ended in the arena count, and every count is saved at once.
TEST_F(KordanTasksTest, BoxesAndCombatsCountAndAreSavedAtOnce) {
    ToLobby();
    ASSERT_TRUE(ATaskMaster::Exist());
    ASSERT_EQ(ATaskMaster::I()->SaveData->Data.size(), 3u);  // the first pack
    EXPECT_EQ(ATaskMaster::I()->ActiveTasks.size(), 3u);
    auto* factory = CGame::I()->TaskFactory.get();

    LootBoxController* boxes = CGame::I()->LBCtr.Get();
    boxes->OpenSlot(0);  // the ready supply box
    EXPECT_EQ(Task(KordanTaskFactory::BoxesOpened)->Progress->Amount, 1);
    EXPECT_EQ(Stored(KordanTaskFactory::BoxesOpened)->Progress->Amount, 1);
    const int target = Task(KordanTaskFactory::BoxesOpened)->Progress->MaxAmount;
    ASSERT_GE(target, 2);
    EXPECT_EQ(factory->CompletedTasks, 0);

    SceneManager::LoadScene(Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return CombatGameMode::Exist() && ATaskMaster::Exist(); }));
    CombatEndData lost, won;
    won.bWin = true;
    CombatGameMode::I()->EventOnCombatEnd.Invoke(lost);
    CombatGameMode::I()->EventOnCombatEnd.Invoke(won);
    EXPECT_EQ(Stored(KordanTaskFactory::CombatsFought)->Progress->Amount, 2);
    EXPECT_EQ(Stored(KordanTaskFactory::CombatsWon)->Progress->Amount, 1);
    // Boxes count in the arena too (the result screen opens them).
    boxes->OpenBox(boxes->Data->GetBox("COMMON"), target - 1);
    EXPECT_EQ(Stored(KordanTaskFactory::BoxesOpened)->Progress->Amount, target);
    EXPECT_EQ(Stored(KordanTaskFactory::BoxesOpened)->State, FTask::EState::COMPLETE);
    // Complete now: the box task, and each combat task whose target two fights and one win meet.
    const int fightTarget = Stored(KordanTaskFactory::CombatsFought)->Progress->MaxAmount;
    const int winTarget = Stored(KordanTaskFactory::CombatsWon)->Progress->MaxAmount;
    EXPECT_EQ(factory->CompletedTasks, 1 + (fightTarget <= 2 ? 1 : 0) + (winTarget <= 1 ? 1 : 0));
    EXPECT_EQ(Stored(KordanTaskFactory::CombatsWon)->State == FTask::EState::COMPLETE, winTarget <= 1);
}

// The tasks screen lists the set and the road; a complete task pays its points into the
// road once, and each reached level pays its box once, in order.
TEST_F(KordanTasksTest, TheTasksScreenClaimsEachRewardOnce) {
    ToLobby();
    LootBoxController* boxes = CGame::I()->LBCtr.Get();
    boxes->OpenBox(boxes->Data->GetBox("COMMON"), 5);  // completes the box task
    const int items = [] {
        int n = 0;
        for (auto& [type, byUid] : *CGame::I()->MyUser->Data.Inv.Data)
            for (auto& [uid, item] : byUid) n += item->Amount;
        return n;
    }();
    SceneManager::LoadScene(Content::TasksScene);
    ASSERT_TRUE(StepUntilScene(Content::TasksScene));
    Step(3);
    auto* screen = Runtime::Get().FindFirst<Plumora::UITasksScreen>(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ATaskMaster::Exist());
    auto& data = ATaskMaster::I()->SaveData->Data;
    int row = -1;
    for (std::size_t i = 0; i < data.size(); ++i)
        if (data[i]->ImplUID == KordanTaskFactory::BoxesOpened) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(screen->TaskRows[row].Claim->gameObject()->ActiveSelf());
    EXPECT_EQ(screen->TaskRows[row].Label->text.rfind("Open loot boxes: ", 0), 0u) << screen->TaskRows[row].Label->text;
    EXPECT_FALSE(screen->TaskRows[3].Root->ActiveSelf());  // three tasks, four rows

    auto paid = screen->OnClaimTask(row);
    ASSERT_TRUE(paid);
    EXPECT_EQ(ATaskMaster::I()->Road()->CurrentAmount, paid->Amount);
    EXPECT_EQ(screen->OnClaimTask(row), nullptr);
    EXPECT_EQ(ATaskMaster::I()->Road()->CurrentAmount, paid->Amount);
    EXPECT_FALSE(screen->TaskRows[row].Claim->gameObject()->ActiveSelf());
    int after = 0;
    for (auto& [type, byUid] : *CGame::I()->MyUser->Data.Inv.Data)
        for (auto& [uid, item] : byUid) after += item->Amount;
    EXPECT_EQ(after, items);  // road points stay on the road

    ATaskMaster::I()->Road()->ReportProgress(20);  // past levels 2 and 3
    screen->Refresh();
    const int before = Boxes();
    EXPECT_EQ(screen->OnClaimRoad(2), nullptr);  // not before level 2's box
    EXPECT_FALSE(screen->RoadRows[2].Claim->gameObject()->ActiveSelf());
    ASSERT_TRUE(screen->RoadRows[1].Claim->gameObject()->ActiveSelf());
    auto first = screen->OnClaimRoad(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->UID, "COMMON");
    EXPECT_EQ(screen->OnClaimRoad(1), nullptr);
    EXPECT_EQ(Boxes(), before + 1);
    EXPECT_TRUE(screen->OnClaimRoad(2));
    EXPECT_EQ(Plumora::Persistence::GetEncrypted<int>("TasksRewardRoad_RwdIndex", -5), 2);

    // After a restart the claims hold.
    Runtime::Get().Reset();
    ToLobby();
    SceneManager::LoadScene(Content::TasksScene);
    ASSERT_TRUE(StepUntilScene(Content::TasksScene));
    Step(3);
    screen = Runtime::Get().FindFirst<Plumora::UITasksScreen>(true);
    EXPECT_EQ(screen->OnClaimTask(row), nullptr);
    EXPECT_EQ(screen->OnClaimRoad(2), nullptr);
    EXPECT_EQ(screen->OnClaimRoad(1), nullptr);
    EXPECT_EQ(ATaskMaster::I()->Road()->ClaimedReward, 2);
}
