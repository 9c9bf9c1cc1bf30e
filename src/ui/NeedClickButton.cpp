#include "ui/NeedClickButton.h"
#include "engine/anim/Animator.h"

namespace Plumora {

void NeedClickButton::SetAnimatorEnabled(bool bOn) {
    if (ButtonAnimator) ButtonAnimator->SetEnabled(bOn);
}

void NeedClickButton::TurnOn() {
    SetAnimatorEnabled(true);
    bIsOn = true;
}

void NeedClickButton::TurnOffForever() {
    bIsOn = false;
    StopRoutine(Resume);
    SetAnimatorEnabled(false);
}

void NeedClickButton::OnButtonDown(Engine::PointerEventData&) {
    if (!bIsOn) return;
    // A new press outlasts the wait of the last release.
    StopRoutine(Resume);
    SetAnimatorEnabled(false);
}

void NeedClickButton::OnButtonUp(Engine::PointerEventData&) {
    if (!bIsOn) return;
    StopRoutine(Resume);
    float wait = ButtonAnimation ? ButtonAnimation->releaseDurationSec : 0.f;
    Resume = StartRoutine(ResumeAfter(wait));
}

Engine::Routine NeedClickButton::ResumeAfter(float Seconds) {
    co_await Engine::WaitRealtime(Seconds);  // as long as the press animation, which runs on real time
    if (bIsOn) SetAnimatorEnabled(true);
}

}  // namespace Plumora
