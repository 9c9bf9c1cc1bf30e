/*
 * Drives the camera noise through one registered instance. Awake registers it, the static Shake
 * forwards to it, Update counts the time down and OnDestroy clears the registration.
 */
#include "combat/CameraShake.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/CameraRig.h"

namespace Kordan {

namespace {
Engine::Ref<CameraShake>& Live() {
    static Engine::Ref<CameraShake> live;
    return live;
}
}  // namespace

CameraShake* CameraShake::Instance() { return Live().Get(); }

void CameraShake::Shake(float Intensity, float Time) {
    if (auto* shake = Instance()) shake->InternalShake(Intensity, Time);
}

void CameraShake::Awake() {
    VCam = GetComponent<Engine::VirtualCamera>();
    Live() = this;
}

void CameraShake::OnDestroy() {
    // Another instance may have registered since, and its registration must survive this one's
    // end.
    if (Live().Get() == this) Live().Reset();
}

Engine::CameraNoise* CameraShake::Noise() const {
    // The noise sits beside the virtual camera it shakes.
    auto* cam = VCam.Get();
    return cam ? cam->GetComponent<Engine::CameraNoise>() : nullptr;
}

void CameraShake::InternalShake(float Intensity, float Time) {
    auto* noise = Noise();
    // Without noise the timers stay untouched, so a running countdown goes on.
    if (!noise) return;
    noise->amplitudeGain = Intensity;
    StartingIntensity = Intensity;
    ShakeRemainedTime = ShakeTime = Time;
}

void CameraShake::Update() {
    if (ShakeRemainedTime <= 0) return;
    ShakeRemainedTime -= Engine::Time::DeltaTime();
    // Stills the noise once, on the frame the time runs out; later frames leave at the first
    // check.
    if (ShakeRemainedTime <= 0)
        if (auto* noise = Noise()) noise->amplitudeGain = 0;
}

void CameraShakeSource::OnEnable() { CameraShake::Shake(Amp, Time); }

}  // namespace Kordan
