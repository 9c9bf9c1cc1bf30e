/*
 * Checks how a pooled object's component stamps its activation time and what it logs when its
 * lifetime runs out, by stepping frames of known length.
 */
#include "services/PoolObject.h"

#include "services/PoolTestSupport.h"

namespace Plumora {
namespace {
using Engine::GameObject;

class PoolObjectTest : public TestSupport::EngineFixture {};

TEST_F(PoolObjectTest, ItsTextNamesPoolIdAndActivationTime) {
    Engine::SceneManager::Register("Arena", [] {});
    Engine::SceneManager::LoadScene("Arena");
    Step(1);        // the scene loads at the end of this frame
    Step(6, 0.25);  // 1.5 s into it
    GameObject* g = Engine::GameObject::Create("Hit");
    // Inactive until Init has run, so the tag and id are in place when activation stamps the time.
    g->SetActive(false);
    auto* po = g->AddComponent<PoolObject>();
    po->Init("VFX_Hit", 3);
    g->SetActive(true);
    EXPECT_FLOAT_EQ(po->ActivationTime, 1.5f);
    EXPECT_EQ(po->ToString(), "VFX_Hit 3 Time: 1.5");
}

TEST_F(PoolObjectTest, ALifetimeWithoutAPoolManagerSaysSoEachTimeItRunsOut) {
    GameObject* g = Engine::GameObject::Create("Loose");
    auto* po = g->AddComponent<PoolObject>();
    po->Lifetime = 0.5f;
    const char* line = "[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists.";
    // 29 frames are 0.483 s, short of 0.5; two more make 0.517 and log once. Timing then starts
    // over, so 30 further frames log a second time.
    Step(29);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error, line), 0);
    Step(2);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error, line), 1);
    EXPECT_TRUE(g->ActiveSelf());
    Step(30);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error, line), 2);
}

}  // namespace
}  // namespace Plumora
