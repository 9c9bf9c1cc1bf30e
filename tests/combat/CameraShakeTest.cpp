/*
 * Checks that a shake sets the camera noise gain at once, holds it flat while stepped time runs,
 * and drops it straight to zero when the time is used up. The fixture builds the camera; the tests
 * start shakes by the static call or by enabling an effect object, then advance the clock with
 * Step.
 */
#include "combat/CameraShake.h"

#include "support/EngineFixture.h"

using namespace Engine;
using Kordan::CameraShake;
using Kordan::CameraShakeSource;

namespace {

class CameraShakeTest : public TestSupport::EngineFixture {
protected:
    CameraNoise* MakeFightCamera(bool withNoise = true) {
        auto* g = GameObject::Create("CombatVCam");
        g->AddComponent<VirtualCamera>();
        CameraNoise* noise = withNoise ? g->AddComponent<CameraNoise>() : nullptr;
        // Starting from 0 means that a nonzero gain seen later comes from a shake.
        if (noise) noise->amplitudeGain = 0;
        g->AddComponent<CameraShake>();
        return noise;
    }
    static constexpr double dt = 0.125;  // exact in binary, so the countdown lands on 0
};

TEST_F(CameraShakeTest, AShakeHoldsItsIntensityForItsTimeThenStopsAtOnce) {
    auto* noise = MakeFightCamera();
    CameraShake::Shake(1, 0.5f);
    EXPECT_EQ(noise->amplitudeGain, 1.f);
    // Three steps use 0.375 of the 0.5 s; the fourth reaches 0.5 s and clears the gain.
    Step(3, dt);
    EXPECT_EQ(noise->amplitudeGain, 1.f);
    Step(1, dt);
    EXPECT_EQ(noise->amplitudeGain, 0.f);
}

TEST_F(CameraShakeTest, ANewShakeReplacesIntensityAndTime) {
    auto* noise = MakeFightCamera();
    CameraShake::Shake(1, 0.5f);
    Step(2, dt);
    CameraShake::Shake(0.3f, 0.5f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.3f);
    // Now 0.625 s after the first shake, which alone would have ended already.
    Step(3, dt);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.3f);
    Step(1, dt);
    EXPECT_EQ(noise->amplitudeGain, 0.f);
}

TEST_F(CameraShakeTest, WithoutAShakerOrANoiseNothingHappens) {
    CameraShake::Shake(1, 0.5f);  // no instance yet: no effect, no fault
    MakeFightCamera(false);
    CameraShake::Shake(1, 0.5f);
    EXPECT_EQ(CameraShake::Instance()->ShakeRemainedTime, 0.f);
    GameObject::DestroyImmediate(CameraShake::Instance()->gameObject());
    EXPECT_EQ(CameraShake::Instance(), nullptr);
}

TEST_F(CameraShakeTest, AnEffectShakesEveryTimeItIsEnabled) {
    auto* noise = MakeFightCamera();
    auto* fx = GameObject::Create("VFX_Explosion");
    // Inactive during setup, so Amp and Time are set before enabling fires the shake.
    fx->SetActive(false);
    auto* src = fx->AddComponent<CameraShakeSource>();
    src->Amp = 2;
    src->Time = 0.25f;
    fx->SetActive(true);
    EXPECT_EQ(noise->amplitudeGain, 2.f);
    Step(2, dt);
    EXPECT_EQ(noise->amplitudeGain, 0.f);
    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_EQ(noise->amplitudeGain, 2.f);
}

}  // namespace
