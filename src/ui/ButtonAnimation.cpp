/*
 * Scales a target in answer to pointer events, one tween at a time: each handler stops the running
 * tween and hands the next to Run. Release and exit count only after a press, through _isDown.
 * Tween targets come from _startScale, not the current scale, so quick repeated presses do not add
 * up.
 */
#include "ui/ButtonAnimation.h"

namespace Plumora {
using Engine::Tween;

Engine::GameObject* ButtonAnimation::Scaled() const { return transformToScale ? transformToScale.Get() : gameObject(); }

void ButtonAnimation::Awake() { _startScale = bSetStartScale ? startScale : Scaled()->Local().scale; }

void ButtonAnimation::OnDestroy() { StopAnimation(); }

void ButtonAnimation::StopAnimation() {
    Animation.Kill();
    _isTweeningInProgress = false;
}

void ButtonAnimation::Run(Tween t) {
    Engine::Ref<ButtonAnimation> self(this);
    t.SetRealTime().OnComplete([self] {
        if (self) self->_isTweeningInProgress = false;
    });
    Animation = t;
    _isTweeningInProgress = true;
}

void ButtonAnimation::OnPointerDown(Engine::PointerEventData&) {
    _isDown = true;
    PointerDown();
}

void ButtonAnimation::OnPointerUp(Engine::PointerEventData&) {
    if (!_isDown) return;
    _isDown = false;
    PointerUp();
}

void ButtonAnimation::OnPointerExit(Engine::PointerEventData& data) {
    if (!_isDown || data.dragging) return;
    // Nothing to return from yet; the press stays on, so a later release still bounces.
    if (Engine::Vec2::Distance(Scaled()->Local().scale, _startScale) < 1e-6f) return;
    _isDown = false;
    StopAnimation();
    Run(Tween::Scale(Scaled(), _startScale, ExitReturnTime));
}

void ButtonAnimation::PointerDown() {
    StopAnimation();
    Run(Tween::Scale(Scaled(), _startScale * pressScalePerc, pressDurationSec));
}

void ButtonAnimation::PointerUp() {
    StopAnimation();
    if (!isScaleUp) return;
    auto seq = Engine::Sequence::Create();
    // With the defaults: up to 1.03 of the start scale in 0.18 s, then back in 0.12 s.
    seq.Append(Tween::Scale(Scaled(), _startScale * releaseScalePerc, 0.6f * releaseDurationSec));
    seq.Append(Tween::Scale(Scaled(), _startScale, 0.4f * releaseDurationSec));
    seq.SetTarget(Scaled());
    Run(seq);
}

}  // namespace Plumora
