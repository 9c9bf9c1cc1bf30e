// UIShowHideElement: shows and hides a UI element by moving its anchored position between a
// hidden and a shown place and/or scaling it between a hidden and a shown scale, over
// Duration after Delay with the chosen easing (game time). Showing activates the element
// first; a finished hide deactivates it (DisableAfterHide). Show stops the element's running
// animations; Hide leaves them running, so a hide that follows a show wins as it ends later.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace Plumora {

class UIShowHideElement : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> RectTransform;  // found when created
    bool bMove = false;
    Engine::Vec2 HiddenPosition;
    Engine::Vec2 ShownPosition;
    bool bScale = false;
    Engine::Vec2 HiddenScale{0, 0};
    Engine::Vec2 ShownScale{1, 1};
    float Duration = 0.3f;
    float Delay = 0;
    Engine::Ease Ease = Engine::DefaultEase;
    bool DisableAfterHide = true;

    // bFromHidden: jump to the hidden place first.
    void Show(bool bFromHidden);
    // bFromShown: jump to the shown place first.
    void Hide(bool bFromShown);

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::RectTransform* Rect();
};

}  // namespace Plumora
