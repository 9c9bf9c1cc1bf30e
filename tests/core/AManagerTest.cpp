/*
 * Checks how a manager class keeps a single instance: creation on first use, rejection of a second
 * one, scene changes and explicit destruction. The instance is reached through static calls, so it
 * is shared between tests, and the fixture destroys both test managers before the engine is torn
 * down. Scene loads and deferred destruction take effect in a later step.
 */
#include <gtest/gtest.h>

#include "core/AManager.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace TestManagers {
struct SceneMgr : Plumora::AManager<SceneMgr> {
    int inits = 0;
    void Init() override { ++inits; }
};
struct KeptMgr : Plumora::AManager<KeptMgr> {
    // Asks to be kept when a scene is loaded; SceneMgr leaves the default and goes with its scene.
    bool DontDOnLoad() const override { return true; }
};
}  // namespace TestManagers
using TestManagers::KeptMgr;
using TestManagers::SceneMgr;

class AManagerTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        SceneMgr::Destroy(true);
        KeptMgr::Destroy(true);
        EngineFixture::TearDown();
    }
};

TEST_F(AManagerTest, ICreatesAnObjectNamedAfterTheClass) {
    EXPECT_FALSE(SceneMgr::Exist());
    int fired = 0;
    auto id = SceneMgr::EventInitComplete().Add([&] { ++fired; });
    SceneMgr* m = SceneMgr::I();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameObject()->Name(), "SceneMgr");
    EXPECT_TRUE(m->bInitialized);
    EXPECT_EQ(m->inits, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(SceneMgr::I(), m);
    // The event is static and the handler refers to a local counter, so it must be removed before
    // the test returns.
    SceneMgr::EventInitComplete().Remove(id);
}

TEST_F(AManagerTest, SecondInstanceDestroysItself) {
    auto* first = GameObject::Create("First")->AddComponent<SceneMgr>();
    auto* secondObj = GameObject::Create("Second");
    secondObj->AddComponent<SceneMgr>();
    EXPECT_TRUE(secondObj->IsDestroyed());
    EXPECT_EQ(SceneMgr::I(), first);
    ASSERT_EQ(log->Count(LogLevel::Error, "Two singletons at a time!"), 1);
    // The error is reported against the surviving object, not the rejected one.
    EXPECT_EQ(log->Lines().back().context, "First");
}

TEST_F(AManagerTest, ExistTurnsFalseWhenTheObjectIsDestroyedAndISeesTheNewScenesInstance) {
    SceneManager::Register("S", [] { GameObject::Create("Mode")->AddComponent<SceneMgr>(); });
    SceneManager::LoadScene("S");
    Step();
    SceneMgr* a = SceneMgr::I();
    EXPECT_EQ(a->gameObject()->Name(), "Mode");
    KeptMgr* kept = KeptMgr::I();
    SceneManager::LoadScene("S");
    Step();
    EXPECT_TRUE(SceneMgr::Exist());
    EXPECT_EQ(SceneMgr::I()->gameObject()->Name(), "Mode");
    EXPECT_NE(SceneMgr::I()->inits, 0);
    EXPECT_EQ(KeptMgr::I(), kept);  // survived the load
    GameObject::Destroy(SceneMgr::I()->gameObject());
    // Already false in the same frame, although no step has run since the destruction was
    // requested.
    EXPECT_FALSE(SceneMgr::Exist());
}

TEST_F(AManagerTest, DestroyClearsTheInstance) {
    SceneMgr* m = SceneMgr::I();
    // This reference turns empty when the object is really freed, which separates clearing the
    // instance from freeing its object.
    Ref<GameObject> obj(m->gameObject());
    SceneMgr::Destroy(false);
    EXPECT_FALSE(SceneMgr::Exist());
    EXPECT_TRUE(obj);  // freed at the end of the frame
    Step();
    EXPECT_FALSE(obj);
    SceneMgr::Destroy(true);  // nothing to destroy: harmless
}
