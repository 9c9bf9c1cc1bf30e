/*
 * Plays short particle effects and checks when DisableAfterPlay ends them and how: by switching
 * off, destroying or returning to a pool. The wait is the effect's duration divided by its speed,
 * plus the delay, and it starts anew each time the object is activated. Tests step to just before
 * or just after that moment and look at the object's state.
 */
#include "ui/DisableAfterPlay.h"

#include "engine/render/ParticleSystem.h"
#include "services/PoolObject.h"
#include "services/PoolTestSupport.h"

namespace Plumora {
namespace {
using namespace Engine;

class DisableAfterPlayTest : public PoolTest::PoolFixture {
protected:
    // An effect of 1 s at double speed, switched off half a second after it has played;
    // built asleep and woken, as effects are.
    DisableAfterPlay* Make(bool destroy, float speed = 2) {
        // At the default speed the effect ends after 1 / 2 + 0.5 = 1 s.
        GameObject* g = GameObject::Create("Sparks");
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 1;
        ps->simulationSpeed = speed;
        auto* d = g->AddComponent<DisableAfterPlay>();
        d->PS = ps;
        d->bDestroy = destroy;
        d->Delay = 0.5f;
        g->SetActive(true);
        return d;
    }
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(DisableAfterPlayTest, TheEffectSwitchesOffOnceItHasPlayed) {
    DisableAfterPlay* d = Make(false);
    StepFor(0.95);
    EXPECT_TRUE(d->gameObject()->ActiveSelf());
    // 57 frames have passed, just short of the 60 needed; these 6 go past the end.
    StepFor(0.1);
    EXPECT_FALSE(d->gameObject()->ActiveSelf());
    d->gameObject()->SetActive(true);  // and again on its next use
    StepFor(1.05);
    EXPECT_FALSE(d->gameObject()->ActiveSelf());
}

TEST_F(DisableAfterPlayTest, AnEffectWithoutAPoolIsDestroyed) {
    DisableAfterPlay* d = Make(true);
    // The Ref turns false once its object is destroyed, so it can be tested where the raw pointer
    // could not.
    Ref<GameObject> watch(d->gameObject());
    StepFor(1.1);
    EXPECT_FALSE(watch);
}

TEST_F(DisableAfterPlayTest, APooledEffectGoesBackToItsPool) {
    auto prefab = std::make_shared<Template>("VFX_Test", [](GameObject* parent) {
        GameObject* g = GameObject::Create("Sparks", parent);
        g->AddComponent<PoolObject>();
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 0.5f;
        auto* d = g->AddComponent<DisableAfterPlay>();
        d->PS = ps;
        // Destruction is asked for, yet a pooled copy must survive and only be switched off.
        d->bDestroy = true;
        return g;
    });
    // One copy under the LIMIT policy: while it is out, Get returns null instead of making
    // another.
    MakePool({{"VFX_Test", {prefab}, 1, Policy::LIMIT}});
    GameObject* copy = TheObjectPool::Get("VFX_Test", false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TheObjectPool::Get("VFX_Test", false), nullptr);  // the only one is out
    StepFor(0.6);
    EXPECT_FALSE(copy->IsDestroyed());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(TheObjectPool::Get("VFX_Test", false), copy);  // ready to be taken again
}

TEST_F(DisableAfterPlayTest, SwitchedOffEarlyItForgetsTheSchedule) {
    DisableAfterPlay* d = Make(true);
    StepFor(0.5);
    // Halfway through the 1 s wait; the next second runs well past the old end time, so a schedule
    // still pending would show.
    d->SetEnabled(false);
    StepFor(1);
    EXPECT_TRUE(d->gameObject()->ActiveSelf());
    EXPECT_FALSE(d->gameObject()->IsDestroyed());
}

TEST_F(DisableAfterPlayTest, AStoppedEffectNeverEnds) {
    // At speed 0 the effect makes no progress, so no end time can be reached, however long it
    // waits.
    DisableAfterPlay* d = Make(false, 0);
    StepFor(5);
    EXPECT_TRUE(d->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Plumora
