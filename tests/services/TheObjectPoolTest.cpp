/*
 * Checks the object pool from set-up to clearing. A test fills a manager with records of tag,
 * templates, size and policy, takes copies by tag through static calls and gives them back through
 * their PoolObject. The policy decides what a dry pool does: LIMIT refuses, GROW makes another
 * copy and REUSE takes one back from use. The static calls find the manager in the running engine,
 * so it must be set up before copies are asked for, and the fixture resets that engine around each
 * test. Lifetimes are checked by stepping frames.
 */
#include "services/TheObjectPool.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "services/PoolTestSupport.h"

namespace Plumora {
namespace {

using Engine::GameObject;
using Engine::LogLevel;
using PoolTest::Prefab;
using PoolTest::Probe;

class TheObjectPoolTest : public PoolTest::PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        // The camera has to exist before a test calls MakePool: set-up logs an error without a
        // main camera, which would spoil the checks that expect no error lines, and PlayVFX needs
        // it to tell what is on screen.
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Engine::Camera>();
    }
};

TEST_F(TheObjectPoolTest, ALimitPoolRefusesWhenDryAndHandsOutWhatComesBack) {
    MakePool({{"VFX_Hit", {Prefab("VFX/VFX_Hit.prefab")}, 2, Policy::LIMIT}});
    GameObject* a = TheObjectPool::Get("VFX_Hit", {1, 2}, 90, true);
    GameObject* b = TheObjectPool::Get("VFX_Hit", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Both copies are out, so a third request gets null; the pool neither grows nor takes one
    // back.
    EXPECT_EQ(TheObjectPool::Get("VFX_Hit", false), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);  // a dry pool says nothing
    TheObjectPool::PutBack(PO(a));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(TheObjectPool::Get("VFX_Hit", false), a);
    // The copy is active although Get was passed false, so that argument does not hold activation
    // back.
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(TheObjectPoolTest, CopiesArePlacedActivatedAndNamedAfterTheirTemplate) {
    auto* pool = MakePool({{"VFX_Hit", {Prefab("Assets/VFX/VFX_Hit.prefab")}, 1, Policy::LIMIT}});
    GameObject* a = TheObjectPool::Get("VFX_Hit", {3, 4}, 30, true);
    // Folder and extension are dropped from the address: "Assets/VFX/VFX_Hit.prefab" becomes
    // "VFX_Hit".
    EXPECT_EQ(a->Name(), "VFX_Hit");
    EXPECT_EQ(a->Position(), (Engine::Vec2{3, 4}));
    EXPECT_NEAR(a->Rotation(), 30, 1e-4f);
    EXPECT_EQ(a->Parent()->Name(), "VFX_Hit");  // the container named after the tag
    EXPECT_EQ(a->Parent()->Parent(), pool->gameObject());
    EXPECT_EQ(PO(a)->PoolTag, "VFX_Hit");
    EXPECT_EQ(PO(a)->PoolID, 0);
    EXPECT_EQ(TheObjectPool::GetTransform(), pool->gameObject());
}

TEST_F(TheObjectPoolTest, AGrowPoolMakesOneMoreCopyPerDryRequest) {
    auto* pool = MakePool({{"Bullet", {Prefab("Bullet")}, 2, Policy::GROW}});
    TheObjectPool::Get("Bullet", false);
    TheObjectPool::Get("Bullet", false);
    GameObject* third = TheObjectPool::Get("Bullet", false);
    ASSERT_NE(third, nullptr);
    // Ids count from 0, so the two copies made at set-up hold 0 and 1, and the one made on demand
    // gets 2 as capacity goes from 2 to 3.
    EXPECT_EQ(PO(third)->PoolID, 2);
    auto* gp = pool->FindPool("Bullet");
    EXPECT_EQ(gp->Capacity(), 3);
    EXPECT_EQ(gp->Count(), 3);
    TheObjectPool::PutBack(PO(third));
    // A returned copy is preferred to a new one, so capacity stays at 3.
    EXPECT_EQ(TheObjectPool::Get("Bullet", false), third);
    EXPECT_EQ(gp->Capacity(), 3);
}

TEST_F(TheObjectPoolTest, AReusePoolTakesBackTheCopyInUseTheLongest) {
    MakePool({{"Flame", {Prefab("Flame")}, 2, Policy::REUSE}});
    GameObject* first = TheObjectPool::Get("Flame", false);
    // The frames between requests give the copies different times of use; without them "longest in
    // use" would have no clear answer.
    Step(10);
    GameObject* second = TheObjectPool::Get("Flame", false);
    Step(10);
    GameObject* third = TheObjectPool::Get("Flame", false);
    EXPECT_EQ(third, first);
    auto* probe = first->GetComponent<Probe>();
    // Taking the copy back counts as a full return: it gets its end call before its second begin
    // call.
    EXPECT_EQ(probe->ends, 1);
    EXPECT_EQ(probe->begins, 2);
    EXPECT_TRUE(first->ActiveSelf());
    // Reuse renewed the first copy's time, so the second is now the oldest.
    EXPECT_EQ(TheObjectPool::Get("Flame", false), second);
}

TEST_F(TheObjectPoolTest, TemplatesAreUsedInTurn) {
    auto* pool = MakePool({{"Mixed", {Prefab("A"), Prefab("B")}, 5, Policy::LIMIT}});
    std::vector<std::string> names;
    // The five copies alternate between the two templates and are handed out in the order they
    // were made.
    for (int i = 0; i < 5; ++i) names.push_back(TheObjectPool::Get("Mixed", false)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
    // After five copies the index is 1, the place of "B", whose turn is next, and not 0, the place
    // of the "A" made last.
    EXPECT_EQ(pool->FindPool("Mixed")->LastInstantiatedPrefabIndex, 1);
}

TEST_F(TheObjectPoolTest, PuttingBackACopyNotInUseChangesNothing) {
    auto* pool = MakePool({{"One", {Prefab("One")}, 1, Policy::LIMIT}});
    GameObject* a = TheObjectPool::Get("One", false);
    TheObjectPool::PutBack(PO(a));
    // If the second return were accepted, the copy would be listed twice and could be given to two
    // callers at once; the null from the last Get shows it is not.
    TheObjectPool::PutBack(PO(a));
    EXPECT_EQ(pool->FindPool("One")->AvailableObjects.size(), 1u);
    EXPECT_EQ(a->GetComponent<Probe>()->ends, 1);
    EXPECT_EQ(TheObjectPool::Get("One", false), a);
    EXPECT_EQ(TheObjectPool::Get("One", false), nullptr);
}

TEST_F(TheObjectPoolTest, PlayVfxHandsOutOnlyOnScreen) {
    auto* pool = MakePool({{"VFX_Hit", {Prefab("VFX_Hit")}, 1, Policy::LIMIT}});
    EXPECT_EQ(TheObjectPool::PlayVFX("VFX_Hit", {100, 0}, 0), nullptr);
    // The refused call took nothing from the pool, so its only copy is still there for the request
    // below.
    EXPECT_EQ(pool->FindPool("VFX_Hit")->AvailableObjects.size(), 1u);
    GameObject* hit = TheObjectPool::PlayVFX("VFX_Hit", {1, 1}, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Position(), (Engine::Vec2{1, 1}));
}

TEST_F(TheObjectPoolTest, ACopyWithALifetimeReturnsAfterBeingActiveThatLong) {
    auto* pool = MakePool({{"Smoke", {Prefab("Smoke", true, 1.5f)}, 1, Policy::LIMIT}});
    GameObject* a = TheObjectPool::Get("Smoke", false);
    // 89 frames are 1.483 s, just under the 1.5 s lifetime; the two frames after the check bring
    // it to 1.517 s and send the copy back.
    Step(89);
    EXPECT_TRUE(a->ActiveSelf());
    Step(2);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool->FindPool("Smoke")->AvailableObjects.size(), 1u);
    EXPECT_FLOAT_EQ(PO(a)->Timer, 0);
    // A copy taken back early counts its next use afresh.
    TheObjectPool::Get("Smoke", false);
    Step(30);
    TheObjectPool::PutBack(PO(a));
    TheObjectPool::Get("Smoke", false);
    // Together the two uses last 110 frames, or 1.83 s, which is past the lifetime. The copy is
    // still active because only the 80 frames since the last Get count, 1.33 s.
    Step(80);
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(TheObjectPoolTest, OnlyTheFirstRecordOfATagIsSetUp) {
    auto* pool = MakePool({{"Dup", {Prefab("First")}, 1, Policy::LIMIT}, {"Dup", {Prefab("Second")}, 3, Policy::GROW}});
    EXPECT_EQ(pool->PoolDict->size(), 1u);
    EXPECT_EQ(TheObjectPool::Get("Dup", false)->Name(), "First");
    // Null on the second request shows that the later record added neither its three copies nor
    // its GROW policy to the first.
    EXPECT_EQ(TheObjectPool::Get("Dup", false), nullptr);
}

TEST_F(TheObjectPoolTest, CopiesWakeWhenFirstHandedOutNotAtSetUp) {
    MakePool({{"Effect", {Prefab("Effect")}, 2, Policy::LIMIT}});
    // Both copies already exist after set-up but have not been awake, so start-up work in a
    // template's Awake waits for the first hand-out.
    EXPECT_EQ(Engine::Runtime::Get().FindAll<Probe>(true).size(), 2u);
    for (auto* p : Engine::Runtime::Get().FindAll<Probe>(true)) EXPECT_EQ(p->awakes, 0);
    GameObject* a = TheObjectPool::Get("Effect", false);
    EXPECT_EQ(a->GetComponent<Probe>()->awakes, 1);
    EXPECT_EQ(a->GetComponent<Probe>()->begins, 1);
}

TEST_F(TheObjectPoolTest, RecordsThatHoldNothingAnswerNothingQuietly) {
    // A GROW pool with no template has nothing to grow from, and a REUSE pool of size zero has
    // nothing to take back. Both still register under their tags, yet answer null without an
    // error.
    auto* pool = MakePool({{"NoTemplates", {}, 3, Policy::GROW},
                           {"ZeroSize", {Prefab("Z")}, 0, Policy::REUSE},
                           {"", {Prefab("E")}, 2, Policy::GROW}});
    EXPECT_TRUE(TheObjectPool::Has("NoTemplates"));
    EXPECT_TRUE(TheObjectPool::Has("ZeroSize"));
    EXPECT_FALSE(TheObjectPool::Has(""));
    EXPECT_EQ(TheObjectPool::Get("NoTemplates", false), nullptr);
    EXPECT_EQ(TheObjectPool::Get("ZeroSize", false), nullptr);
    EXPECT_EQ(pool->FindPool("ZeroSize")->Count(), 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(TheObjectPoolTest, FailuresLogTheirLines) {
    // This template lacks a PoolObject, so set-up logs it and registers no pool under the tag.
    auto* pool = MakePool({{"Bad", {Prefab("Bad", false)}, 2, Policy::LIMIT}});
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Missing PoolObject component! Bad"));
    EXPECT_FALSE(TheObjectPool::Has("Bad"));
    EXPECT_EQ(TheObjectPool::Get("Nope", false), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "TheObjectPool [ERROR] Unable to Find Pool with TAG: Nope"));
    TheObjectPool::PutBack(nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Trying to return NULL Object to the pool!"));
    GameObject* stray = GameObject::Create("Stray");
    auto* po = stray->AddComponent<PoolObject>();
    po->PoolTag = "Elsewhere";
    TheObjectPool::PutBack(po);
    EXPECT_TRUE(Logged(LogLevel::Error, "TheObjectPool [ERROR] Unable to Find Pool with TAG: Elsewhere"));

    pool->RuntimeAdd(Prefab("Shots/Shot.prefab"), 1, Policy::LIMIT);
    GameObject* shot = TheObjectPool::Get("Shot", false);
    ASSERT_NE(shot, nullptr);
    // Id 7 lies outside a pool of one copy, so the return must be reported and not used as an
    // index.
    PO(shot)->PoolID = 7;
    TheObjectPool::PutBack(PO(shot));
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] ObjectsInUse Capacity is nit proper! PoolID: 7 Capacity: 1"));
    // Asking for the present capacity of 1 already counts as shrinking; only a larger size is a
    // real resize.
    pool->FindPool("Shot")->ResizeObjectsInGameArray(1);
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Unable to shrink Array! You may implement it if you want!"));
    pool->FindPool("Shot")->ForceRemoveObjectFromUse(-1);
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] RemoveObjectFromUse:( Shot -1"));

    // Removed at once, without waiting for a frame. The same stray object that failed on its tag
    // above now reports the missing manager instead.
    GameObject::DestroyImmediate(pool->gameObject());
    TheObjectPool::PutBack(po);
    EXPECT_TRUE(
        Logged(LogLevel::Error, "[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists."));
}

TEST_F(TheObjectPoolTest, WithoutAManagerEveryOperationAnswersNothing) {
    EXPECT_EQ(TheObjectPool::Get("X", false), nullptr);
    EXPECT_EQ(TheObjectPool::PlayVFX("X", {0, 0}, 0), nullptr);
    EXPECT_FALSE(TheObjectPool::Has("X"));
    EXPECT_EQ(TheObjectPool::GetSceneObject("X"), nullptr);
    EXPECT_EQ(TheObjectPool::GetMaterial(0), nullptr);
    EXPECT_EQ(TheObjectPool::GetTransform(), nullptr);
    TheObjectPool::SetActive("X", nullptr, true);
    EXPECT_FALSE(TheObjectPool::Exist());  // none was made on the way
}

TEST_F(TheObjectPoolTest, AddRecordsAPoolForTheNextInitAndRuntimeAddSetsItUpNow) {
    auto* pool = MakePool({});
    pool->Add(Prefab("Prefabs/UISparePart.prefab"), 2, Policy::GROW);
    // The tag comes from the file name alone, so different folders do not make these two distinct,
    // and the first record stays.
    pool->Add(Prefab("Other/UISparePart.prefab"), 9, Policy::LIMIT);  // same name: ignored
    ASSERT_EQ(pool->Pools->size(), 1u);
    EXPECT_EQ(pool->Pools->front().Tag, "UISparePart");
    EXPECT_FALSE(TheObjectPool::Has("UISparePart"));
    pool->Init();
    EXPECT_TRUE(TheObjectPool::Has("UISparePart"));
    pool->RuntimeAdd(Prefab("UIResVFX"), 3, Policy::LIMIT);
    EXPECT_TRUE(TheObjectPool::Has("UIResVFX"));
    EXPECT_EQ(pool->Pools->size(), 1u);  // not recorded
}

TEST_F(TheObjectPoolTest, SceneObjectsAndMaterialsRegistries) {
    // MakePool fills only Pools, so the manager is built by hand here, kept inactive until its
    // registries are filled.
    GameObject* g = GameObject::Create("TheObjectPool");
    g->SetActive(false);
    auto* pool = g->AddComponent<TheObjectPool>();
    GameObject* first = GameObject::Create("Spawn");
    GameObject* second = GameObject::Create("Spawn");
    // Two objects share a name and the first listed wins; the null entry must be tolerated.
    pool->SceneObjects = std::vector<Engine::Ref<GameObject>>{first, second, nullptr};
    pool->Materials = {std::make_shared<Engine::Material>("Player"), std::make_shared<Engine::Material>("Enemy")};
    g->SetActive(true);
    EXPECT_EQ(TheObjectPool::GetSceneObject("Spawn"), first);
    EXPECT_EQ(TheObjectPool::GetSceneObject(""), nullptr);
    EXPECT_EQ(TheObjectPool::GetSceneObject("Other"), nullptr);
    EXPECT_EQ(TheObjectPool::GetMaterial(1)->Name(), "Enemy");
    // With two materials the valid indexes are 0 and 1; one past the end and a negative index both
    // give null.
    EXPECT_EQ(TheObjectPool::GetMaterial(2), nullptr);
    EXPECT_EQ(TheObjectPool::GetMaterial(-1), nullptr);
}

TEST_F(TheObjectPoolTest, WithoutACameraSetUpSaysSoAndPlayVfxGivesNothing) {
    // The fixture's camera must be gone before MakePool runs, because set-up is what looks for it.
    for (auto* c : Engine::Camera::All()) GameObject::DestroyImmediate(c->gameObject());
    MakePool({{"VFX_Hit", {Prefab("VFX_Hit")}, 1, Policy::LIMIT}});
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to find main Camera on the scene!"));
    EXPECT_EQ(TheObjectPool::PlayVFX("VFX_Hit", {0, 0}, 0), nullptr);
}

TEST_F(TheObjectPoolTest, SetActiveSwitchesOnlyCopiesInUse) {
    MakePool({{"Mark", {Prefab("Mark")}, 2, Policy::LIMIT}});
    GameObject* a = TheObjectPool::Get("Mark", false);
    // Switching a copy off does not return it: it still counts as in use, which is why the next
    // call can switch it on again.
    TheObjectPool::SetActive("Mark", PO(a), false);
    EXPECT_FALSE(a->ActiveSelf());
    TheObjectPool::SetActive("Mark", PO(a), true);
    EXPECT_TRUE(a->ActiveSelf());
    TheObjectPool::PutBack(PO(a));
    TheObjectPool::SetActive("Mark", PO(a), true);  // not in use: left alone
    EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(TheObjectPoolTest, ClearDestroysEveryCopy) {
    // One copy is in use and two are waiting when Clear runs, so both kinds are covered.
    auto* pool = MakePool({{"Mark", {Prefab("Mark")}, 3, Policy::LIMIT}});
    TheObjectPool::Get("Mark", false);
    pool->FindPool("Mark")->Clear();
    // A frame is stepped so that the destruction is complete before the pool is counted.
    Step();
    EXPECT_EQ(pool->FindPool("Mark")->Count(), 0);
    EXPECT_EQ(TheObjectPool::Get("Mark", false), nullptr);
}

}  // namespace
}  // namespace Plumora
