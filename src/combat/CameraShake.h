// CameraShake: shakes the fight view. It sits on the fight camera's object beside its
// virtual camera and noise; Shake(intensity, time) reaches the one live instance from
// anywhere, sets the noise's amplitude gain to the intensity for that many seconds of game
// time and then stills it at once. A new shake during a shake replaces intensity and time.
// CameraShakeSource sits on effect objects: each time one is enabled (a pooled effect is
// enabled every time it is used) it shakes the view by its own amplitude and time.
#pragma once
#include "engine/core/Object.h"
#include "engine/render/CameraRig.h"

namespace Kordan {

class CameraShake : public Engine::Component {
public:
    Engine::Ref<Engine::VirtualCamera> VCam;
    float ShakeTime = 0;
    float ShakeRemainedTime = 0;
    float StartingIntensity = 0;

    // The live instance's InternalShake; nothing when there is none.
    static void Shake(float Intensity, float Time);
    static CameraShake* Instance();

    void InternalShake(float Intensity, float Time);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::CameraNoise* Noise() const;
};

class CameraShakeSource : public Engine::Component {
public:
    float Amp = 1;
    float Time = 0.5f;

    void OnEnable() override;
};

}  // namespace Kordan
