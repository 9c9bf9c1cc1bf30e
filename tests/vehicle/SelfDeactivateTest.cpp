/*
 * Checks that an object switches itself off between the 12th and 17th step after each activation;
 * the second round shows that the delay starts afresh when it is lit again.
 */
#include "vehicle/SelfDeactivate.h"

#include "support/EngineFixture.h"

namespace {

class SelfDeactivateTest : public TestSupport::EngineFixture {};

TEST_F(SelfDeactivateTest, GoesOutAfterItsDelayEachTimeItIsLit) {
    auto* g = Engine::GameObject::Create("Flash");
    g->SetActive(false);
    g->AddComponent<Kordan::SelfDeactivate>()->Delay = 0.25f;
    for (int round = 0; round < 2; ++round) {
        g->SetActive(true);
        Step(12);
        EXPECT_TRUE(g->ActiveSelf());
        Step(5);
        EXPECT_FALSE(g->ActiveSelf());
    }
}

}  // namespace
