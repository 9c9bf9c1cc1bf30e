// PopupPanel: a window over a dimmed background. Showing fades the background in to
// BackgroundAlpha and punches the window's scale; closing shrinks the window (pulling back
// first) and fades the background out, then destroys the pop-up (pool-aware) or, with
// DeleteOnClose off, deactivates it for the next use. The window's contents take no input
// while it animates. Every animation runs on real time, so pop-ups work while the game is
// paused (time scale 0).
//
// All parts are optional. Without a background the close ends when the window has shrunk;
// with neither, after the background's fade time.
#pragma once
#include "engine/EngineFwd.h"
#include "ui/Panel.h"

namespace Plumora {

class PopupPanel : public Panel {
public:
    // Seconds and sizes of the animations.
    static constexpr float BackgroundShowTime = 0.3f;
    static constexpr float BackgroundCloseTime = 0.6f;
    static constexpr float PunchTime = 0.5f;
    static constexpr float ShrinkTime = 0.4f;

    Engine::Ref<Engine::CanvasGroup> InnerCGroup;
    Engine::Ref<Engine::RectTransform> ScalableRect;
    Engine::Ref<Engine::Image> Background;
    Engine::Ref<Engine::Button> CloseButton;
    bool DeleteOnClose = true;
    float BackgroundAlpha = 0.82f;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }

    void Awake() override;
    void OnDestroy() override;
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;
    void OnCloseFinish() override;

protected:
    // Makes the close button close the panel; safe to call again (the scene may set the
    // button after the component woke).
    void ListenToCloseButton();
    void SetContentsInput(bool bOn);

private:
    Engine::Ref<Engine::Button> ListenedCloseButton;
};

}  // namespace Plumora
