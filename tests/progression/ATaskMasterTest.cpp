#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Persistence.h"
#include "engine/core/Event.h"
#include "progression/ATaskMaster.h"
#include "support/SavesFixture.h"

using namespace Plumora;
using Engine::DateTime;
using Engine::LogLevel;
using EState = FTask::EState;
using EDifficulty = FTask::EDifficulty;

namespace {
// What the test's implementations count: one raise is one unit of every task.
Engine::Event<int>& Done() {
    static Engine::Event<int> e;
    return e;
}

class CountDone : public ATaskImplementation {
public:
    void ToggleSubscrptionToEvents(bool bSubscribe) override {
        if (bSubscribe)
            Done().Add(this, &CountDone::OnDone);
        else
            Done().Remove(this, &CountDone::OnDone);
    }
    void OnDone(int n) { UpdateProgress(n); }
};

class CountingFactory : public TaskImplementationFactory {
public:
    std::shared_ptr<ATaskImplementation> GetImplementation(const FTaskPtr& Task) override {
        if (Task->ImplUID != "Count") return nullptr;
        auto impl = std::make_shared<CountDone>();
        impl->CurrentTaskState = Task;
        return impl;
    }
};

FTaskPtr Proto(const char* uid, int from, int to, int rewardFrom, int rewardTo, EState state = EState::NEW) {
    auto t = std::make_shared<FTask>();
    t->UID = uid;
    t->ImplUID = "Count";
    t->State = state;
    t->Progress = Item::Make("Task", uid, from, to);
    t->Reward = Item::Make("Resource", "RoadPoints", rewardFrom, rewardTo);
    return t;
}

std::shared_ptr<TaskConfigSO> Config() {
    auto c = std::make_shared<TaskConfigSO>();
    c->AllTasks = {Proto("Fight", 3, 3, 10, 10), Proto("Win", 2, 2, 20, 20),
                   Proto("Never", 1, 1, 1, 1, EState::DISABLED)};
    c->DifficultyMultipliers = {{1, 1}, {2, 1.5f}, {3, 2}};
    c->TasksDifficultiesBlueprint = std::vector<EDifficulty>{EDifficulty::EASY, EDifficulty::MEDIUM, EDifficulty::HARD};
    c->FirstTasksPack = {"Fight", "Win"};
    auto road = std::make_shared<ProgressConfigSO>();
    road->Key = "TaskRoad";
    road->ProgressItem = Item::Make("Resource", "RoadPoints");
    road->Levels = {
        {0, nullptr}, {10, Item::Make("LootBox", "COMMON", 1, 1)}, {30, Item::Make("LootBox", "RARE", 1, 1)}};
    c->RewardRoadConfig = road;
    c->BuildTable();
    return c;
}

DateTime Utc(int day, int hour, int minute = 0) {
    return DateTime(2026, 12, day, hour, minute, 0, 0, DateTime::Kind::Utc);
}
}  // namespace

class ATaskMasterTest : public TestSupport::SavesFixture {
protected:
    void SetUp() override {
        SavesFixture::SetUp();
        config = Config();
    }
    // A start of the scene that wants tasks: whatever master there was goes with its scene.
    ATaskMaster* Start() {
        Engine::Runtime::Get().Reset();
        auto* m = Engine::GameObject::Create("ATaskMaster")->AddComponent<ATaskMaster>();
        m->AllTasks = config;
        m->BeginPlay(std::make_shared<CountingFactory>());
        return m;
    }
    static std::vector<std::string> Uids(const ATaskMaster* m) {
        std::vector<std::string> v;
        for (auto& t : m->SaveData->Data) v.push_back(t->UID + "/" + std::to_string(t->Progress->MaxAmount));
        return v;
    }
    std::shared_ptr<TaskConfigSO> config;
};

// The very first set comes from the first pack, at EASY; it is saved at once, so a restart
// on the same day finds it rather than drawing another.
TEST_F(ATaskMasterTest, AFirstStartBuildsTheFirstPackAndKeepsItAllDay) {
    clock->Set(Utc(23, 10));
    ATaskMaster* m = Start();
    ASSERT_EQ(m->SaveData->Data.size(), 2u);
    EXPECT_EQ(Uids(m), (std::vector<std::string>{"Fight/3", "Win/2"}));
    for (auto& t : m->SaveData->Data) EXPECT_EQ(t->Difficulty, EDifficulty::EASY);
    EXPECT_EQ(m->SaveData->Created, Utc(23, 10));
    EXPECT_EQ(m->ActiveTasks.size(), 2u);
    EXPECT_TRUE(Engine::Prefs::HasKey("TaskMasterSaveKey_cr"));

    clock->Set(Utc(23, 23, 59));
    m = Start();
    EXPECT_EQ(m->SaveData->Created, Utc(23, 10));
    EXPECT_EQ(Uids(m), (std::vector<std::string>{"Fight/3", "Win/2"}));
}

// Midnight UTC ends a set: the next start draws one from the blueprint, once; a clock moved
// back before that day keeps the set it has, and moving forward again draws nothing new.
TEST_F(ATaskMasterTest, EachDayGetsOneSetAcrossMidnightAndAClockMovedBack) {
    clock->Set(Utc(23, 23, 58));
    Start();
    clock->Set(Utc(24, 0, 1));
    ATaskMaster* m = Start();
    const DateTime second = m->SaveData->Created;
    EXPECT_EQ(second, Utc(24, 0, 1));
    ASSERT_EQ(m->SaveData->Data.size(), 3u);
    std::vector<EDifficulty> difficulties;
    for (auto& t : m->SaveData->Data) difficulties.push_back(t->Difficulty);
    EXPECT_EQ(difficulties, (std::vector<EDifficulty>{EDifficulty::EASY, EDifficulty::MEDIUM, EDifficulty::HARD}));
    const auto set = Uids(m);

    for (DateTime when : {Utc(24, 0, 30), Utc(23, 12), Utc(22, 8), Utc(24, 20)}) {
        clock->Set(when);
        m = Start();
        EXPECT_EQ(m->SaveData->Created, second) << when.ToIso8601();
        EXPECT_EQ(Uids(m), set) << when.ToIso8601();
    }
    clock->Set(Utc(25, 0, 0));
    EXPECT_GT(Start()->SaveData->Created, second);
}

// A task pays once: not while counting, once when complete, never again, not after a
// restart, not after the clock went back; the paid points move the road.
TEST_F(ATaskMasterTest, ATaskPaysOnceWhateverTheClockDoes) {
    clock->Set(Utc(24, 9));
    ATaskMaster* m = Start();
    const int fight = m->SaveData->Data[0]->Index;
    EXPECT_EQ(m->ClaimReward(fight), nullptr);
    EXPECT_TRUE(log->Has(LogLevel::Error, "Unable to get reward! Wrong state: NEW"));

    std::vector<int> seen;
    m->EventTaskProgress.Add([&](FTaskPtr t) { seen.push_back(t->Progress->Amount); });
    Done().Invoke(1);
    Done().Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 3, 3}));  // both tasks, each raise
    EXPECT_EQ(m->SaveData->Data[0]->State, EState::COMPLETE);
    Done().Invoke(1);  // a complete task goes on counting
    EXPECT_EQ(m->SaveData->Data[0]->Progress->Amount, 4);

    ItemPtr paid = m->ClaimReward(fight);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->Amount, 10);
    EXPECT_EQ(m->Road()->CurrentAmount, 10);
    EXPECT_EQ(m->Road()->CurrentLevel, 1);
    EXPECT_EQ(m->ClaimReward(fight), nullptr);
    EXPECT_TRUE(log->Has(LogLevel::Error, "Unable to get reward! Wrong state: REWARD_CLAIMED"));
    EXPECT_EQ(m->ClaimReward(9), nullptr);
    EXPECT_TRUE(log->Has(LogLevel::Error, "Unable to claim reward on task Index: 9"));

    for (DateTime when : {Utc(24, 10), Utc(23, 9)}) {
        clock->Set(when);
        m = Start();
        EXPECT_EQ(m->SaveData->Data[0]->State, EState::REWARD_CLAIMED);
        EXPECT_EQ(m->ClaimReward(fight), nullptr);
        EXPECT_EQ(m->Road()->CurrentAmount, 10);
        EXPECT_TRUE(m->ActiveTasks.empty());  // complete and claimed tasks count no more
    }
}

// Claiming the road's last level starts a new road; a road left fully claimed is restarted
// at the next start.
TEST_F(ATaskMasterTest, ClaimingTheWholeRoadStartsANewOne) {
    ATaskMaster* m = Start();
    m->Road()->ReportProgress(35);
    EXPECT_FALSE(m->ClaimRewardRoad(1));
    EXPECT_EQ(m->Road()->ClaimedReward, 1);
    EXPECT_FALSE(m->ClaimRewardRoad(0));
    EXPECT_EQ(m->Road()->ClaimedReward, 1);
    EXPECT_TRUE(m->ClaimRewardRoad(2));
    EXPECT_TRUE(log->Has(LogLevel::Warning, "Init new reward road!"));
    EXPECT_EQ(m->Road()->ClaimedReward, -1);
    EXPECT_EQ(m->Road()->CurrentAmount, 0);

    Persistence::SaveEncrypted("TaskRoad_Progress", 31);
    Persistence::SaveEncrypted("TaskRoad_Level", 2);
    Persistence::SaveEncrypted("TaskRoad_RwdIndex", 2);
    m = Start();
    EXPECT_EQ(m->Road()->ClaimedReward, -1);
    EXPECT_EQ(m->Road()->CurrentAmount, 0);
    EXPECT_EQ(m->Road()->CurrentLevel, 0);
}

// Replacing a task keeps its place and difficulty, counts the new one and is saved at once.
TEST_F(ATaskMasterTest, ReplacingATaskKeepsItsPlaceAndSaves) {
    clock->Set(Utc(23, 10));
    Start();
    clock->Set(Utc(24, 10));
    ATaskMaster* m = Start();
    FTaskPtr old = m->SaveData->Get(2);
    ASSERT_TRUE(old);
    FTaskPtr fresh = m->ReplaceTask(2);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->Index, 2);
    EXPECT_EQ(fresh->Difficulty, EDifficulty::HARD);
    EXPECT_EQ(m->SaveData->Get(2), fresh);
    EXPECT_EQ(m->ActiveTasks.size(), 3u);
    auto stored = ATaskMaster::Load("TaskMasterSaveKey");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->Get(2));
    EXPECT_EQ(stored->Get(2)->Progress->MaxAmount, fresh->Progress->MaxAmount);
    EXPECT_EQ(m->ReplaceTask(7), nullptr);
}

// Targets and rewards scale by difficulty, to the nearest whole number with halves to even,
// never below 1; disabled prototypes are never drawn and repeated UIDs are reported.
TEST_F(ATaskMasterTest, GenerationScalesRoundsAndSkipsDisabledPrototypes) {
    struct Case {
        float mx, my;
        int target, reward;
    };
    for (const Case& c : {Case{1.5f, 1.5f, 4, 15}, Case{0.1f, 0.01f, 1, 1}, Case{2.5f, 0.25f, 8, 2}}) {
        config->DifficultyMultipliers = {{c.mx, c.my}};
        FTaskPtr t = config->GenerateNewFromProto(config->Get("Fight"), EDifficulty::EASY, 5);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Progress->Amount, 0);
        EXPECT_EQ(t->Progress->MaxAmount, c.target) << c.mx;
        EXPECT_EQ(t->Reward->Amount, c.reward) << c.my;
        EXPECT_EQ(t->Reward->MaxAmount, c.reward);
        EXPECT_EQ(t->Index, 5);
        EXPECT_EQ(t->State, EState::NEW);
        EXPECT_NE(t->Progress, config->Get("Fight")->Progress);  // the prototype stays as it was
    }
    // Without a multiplier for the difficulty the amounts fall to their floor.
    FTaskPtr t = config->GenerateNewFromProto(config->Get("Fight"), EDifficulty::VERY_HARD, 0);
    EXPECT_EQ(t->Progress->MaxAmount, 1);

    for (int i = 0; i < 50; ++i) EXPECT_NE(config->GenerateByDifficulty(EDifficulty::EASY, 0)->UID, "Never");
    EXPECT_EQ(config->GenerateByDifficulty("Unknown", EDifficulty::EASY, 0)->Difficulty, EDifficulty::EASY);
    EXPECT_EQ(config->GenerateNewFromProto(nullptr, EDifficulty::EASY, 0), nullptr);
    EXPECT_TRUE(log->Has(LogLevel::Error, "Unable to generate task!"));

    config->AllTasks.push_back(Proto("Win", 1, 1, 1, 1));
    config->BuildTable();
    EXPECT_TRUE(log->Has(LogLevel::Error, "Duplicated Tasks! Win"));
    config->TasksDifficultiesBlueprint.reset();
    EXPECT_FALSE(config->GenerateNewTasks().has_value());
    EXPECT_TRUE(log->Has(LogLevel::Error, "Unable to generate new tasks!"));
    TaskConfigSO empty;
    empty.BuildTable();
    EXPECT_TRUE(log->Has(LogLevel::Error, "Tasks config is empty!"));
}

// A set is valid only with tasks, a creation date of today or later and sound tasks.
TEST_F(ATaskMasterTest, ASetExpiresAtMidnightUtc) {
    clock->Set(Utc(24, 0, 0));
    FUserTasks set;
    EXPECT_FALSE(set.Valid());
    set.Data = {Proto("Fight", 1, 2, 1, 2)};
    EXPECT_FALSE(set.Valid());  // no date
    set.Created = Utc(23, 23, 59);
    EXPECT_FALSE(set.Valid());
    set.Created = Utc(24, 0, 0);
    EXPECT_TRUE(set.Valid());
    set.Created = Utc(26, 0, 0);
    EXPECT_TRUE(set.Valid());
    set.Data.push_back(nullptr);
    EXPECT_FALSE(set.Valid());
    set.Data.back() = std::make_shared<FTask>();
    EXPECT_FALSE(set.Valid());
}

// What a player did survives a quit: the set, its counts, its claims and the road, in a real
// store file.
TEST_F(ATaskMasterTest, TheSavedStateSurvivesARestartOnDisk) {
    TestSupport::TempDir dir;
    Engine::Prefs::Use(Engine::SqlitePrefsStore::Open(dir.File("prefs.db")));
    clock->Set(Utc(24, 9));
    ATaskMaster* m = Start();
    Done().Invoke(3);
    ASSERT_TRUE(m->ClaimReward(0));
    m->Save();
    const auto set = Uids(m);
    Engine::Runtime::Get().Reset();
    Engine::Prefs::Use(nullptr);

    Engine::Prefs::Use(Engine::SqlitePrefsStore::Open(dir.File("prefs.db")));
    clock->Set(Utc(24, 18));
    m = Start();
    EXPECT_EQ(Uids(m), set);
    EXPECT_EQ(m->SaveData->Created, Utc(24, 9));
    EXPECT_EQ(m->SaveData->Data[0]->State, EState::REWARD_CLAIMED);
    EXPECT_EQ(m->SaveData->Data[1]->State, EState::COMPLETE);
    EXPECT_EQ(m->SaveData->Data[1]->Progress->Amount, 3);
    EXPECT_EQ(m->Road()->CurrentAmount, 10);
    EXPECT_EQ(m->Road()->CurrentLevel, 1);
    EXPECT_EQ(m->ActiveTasks.size(), 0u);
    Engine::Runtime::Get().Reset();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
}

// A negative count is reported and still applied; replacing a task that nothing counts says
// so with the task, and a claimed task no longer counts at all.
TEST_F(ATaskMasterTest, OddCountsAndReplacementsAreReported) {
    ATaskMaster* m = Start();
    Done().Invoke(-1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Negative progress? Is it right?"), 2);
    EXPECT_EQ(m->SaveData->Data[0]->Progress->Amount, -1);
    Done().Invoke(4);
    ASSERT_TRUE(m->ClaimReward(0));
    Done().Invoke(5);
    EXPECT_EQ(m->SaveData->Data[0]->Progress->Amount, 3);  // claimed: counting stopped
    m = Start();                                           // the claimed task gets no implementation
    FTaskPtr claimed = m->SaveData->Get(0);
    const std::string text = claimed->ToString();
    EXPECT_EQ(text, "Task 0 Fight (Count) REWARD_CLAIMED 3/3");
    ASSERT_TRUE(m->ReplaceTask(0));
    EXPECT_TRUE(log->Has(LogLevel::Error, "Unable to remove task implementatino for: " + text));
    EXPECT_EQ(m->SaveData->Get(0)->State, EState::NEW);
}
