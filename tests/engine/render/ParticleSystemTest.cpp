/*
 * Checks a particle system through whole engine frames: how long a burst lives, how a looping rate
 * behaves before and after Stop, that emitting leaves the shared Random sequence alone, and that a
 * particle shows in its colour. Burst sets up a short one-shot effect, and Step then moves time
 * on, so the expected counts follow from the frames stepped.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "support/ScreenFixture.h"

namespace Engine {
namespace {

class ParticleSystemTest : public TestSupport::ScreenFixture {
protected:
    ParticleSystem* Burst(int count) {
        GameObject* g = GameObject::Create("Sparks");
        // Switched off while its fields are set, so it cannot start playing with the default
        // values.
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->bursts = {{0, count}};
        ps->startLifetime = {0.5f, 0.5f};
        ps->duration = 0.2f;
        g->SetActive(true);  // plays on waking
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeAndTheEffectEnds) {
    ParticleSystem* ps = Burst(12);
    Step();
    EXPECT_EQ(ps->ParticleCount(), 12);
    EXPECT_TRUE(ps->IsAlive());
    // At 60 frames a second, 21 frames make 0.35 s, past the duration but short of the 0.5 s
    // lifetime; 12 more make 0.55 s.
    Step(20);
    EXPECT_FALSE(ps->IsPlaying());  // its 0.2 s cycle is over
    EXPECT_EQ(ps->ParticleCount(), 12);
    Step(12);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FLOAT_EQ(ps->TotalDuration(), 0.7f);
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeAndLoopsKeepGoing) {
    GameObject* g = GameObject::Create("Smoke");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30;
    ps->loop = true;
    ps->duration = 0.5f;
    // Ten seconds outlasts the test, so no particle dies and the count equals what was emitted.
    ps->startLifetime = {10, 10};
    Step(60);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    EXPECT_TRUE(ps->IsPlaying());
    ps->Stop();
    Step(10);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGamesRandomDrawsAlone) {
    Random::Seed(99);
    int expected = Random::Range(0, 1000000);
    Random::Seed(99);
    Burst(50);
    Step(3);
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

TEST_F(ParticleSystemTest, ParticlesDrawTheirColourWhereTheyAre) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    ParticleSystem* ps = Burst(1);
    ps->startSpeed = {0, 0};
    ps->startSize = {2, 2};
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {1, 0, 0, 1};
    Step();
    Screen::RenderNow();
    Vec2 s = cam->WorldToScreenPoint({0, 0});
    // Screen points count y from the bottom and Pixel from the top, hence the flip.
    EXPECT_GT(Pixel(static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y)).r, 200);
    ps->gameObject()->SetActive(false);  // switched off: cleared
    EXPECT_EQ(ps->ParticleCount(), 0);
}

}  // namespace
}  // namespace Engine
