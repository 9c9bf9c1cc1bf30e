// ButtonAnimation: press feedback. Pressing shrinks the object (or transformToScale) to
// pressScalePerc of its start scale; releasing bounces it up to releaseScalePerc and back
// (with isScaleUp; otherwise it keeps the pressed scale); leaving the button while pressed,
// without dragging, brings it back to its start scale in 0.1 s. Real time, so buttons feel
// the same while the game is paused.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace Plumora {

class ButtonAnimation : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerExitHandler {
public:
    static constexpr float ExitReturnTime = 0.1f;

    float pressScalePerc = 0.95f;
    float pressDurationSec = 0.2f;
    float releaseScalePerc = 1.03f;
    float releaseDurationSec = 0.3f;
    bool bSetStartScale = false;
    Engine::Vec2 startScale{1, 1};
    Engine::Ref<Engine::GameObject> transformToScale;  // own object when not set
    bool isScaleUp = true;

    void SetStartScale(Engine::Vec2 Scale) { _startScale = Scale; }
    Engine::Vec2 StartScale() const { return _startScale; }
    bool IsDown() const { return _isDown; }
    bool IsTweeningInProgress() const { return _isTweeningInProgress; }

    virtual void PointerDown();
    virtual void PointerUp();

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

protected:
    Engine::GameObject* Scaled() const;
    void StopAnimation();
    // Runs t as the current animation, on real time, clearing the in-progress flag at its end.
    void Run(Engine::Tween t);

private:
    Engine::Vec2 _startScale{1, 1};
    Engine::Tween Animation;
    bool _isDown = false;
    bool _isTweeningInProgress = false;
};

}  // namespace Plumora
