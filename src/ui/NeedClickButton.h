// NeedClickButton: an attention animation on a button that the player should press. The
// animation pauses while the button is held and resumes once the press animation has had
// time to bounce back. TurnOffForever stops it for good (until TurnOn).
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"
#include "ui/ButtonAnimation.h"

namespace Plumora {

class NeedClickButton : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Ref<Engine::Animator> ButtonAnimator;
    Engine::Ref<Plumora::ButtonAnimation> ButtonAnimation;  // its releaseDurationSec is the pause after a release
    bool bIsOn = true;

    void TurnOn();
    void TurnOffForever();
    void OnButtonDown(Engine::PointerEventData& data);
    void OnButtonUp(Engine::PointerEventData& data);

    void OnPointerDown(Engine::PointerEventData& data) override { OnButtonDown(data); }
    void OnPointerUp(Engine::PointerEventData& data) override { OnButtonUp(data); }

private:
    void SetAnimatorEnabled(bool bOn);
    Engine::Routine ResumeAfter(float Seconds);
    Engine::RoutineHandle Resume;
};

}  // namespace Plumora
