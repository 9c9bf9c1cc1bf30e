// UILoaderBetween: the full-screen cover every scene change hides behind. Show fades it in
// over the current scene and then calls back (usually to load the next scene); Hide fades
// it out over the new scene, deactivates it and calls back. It has a normal look and a
// hint look (two child objects, one shown at a time). Fades run on game time with the
// tweens' default easing; a fade still running when the next starts is left to run.
#pragma once
#include <functional>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace Plumora {

class UILoaderBetween : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> LoaderBcgrImages;  // backgrounds that fade
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;              // fades the whole contents
    Engine::Ref<Engine::GameObject> NormalObject;
    Engine::Ref<Engine::GameObject> HintObject;
    Engine::Ref<Engine::GameObject> UIWaitForPlayersText;

    // Fade in, then FinishCallback (when given).
    void Show(std::function<void()> FinishCallback, bool bHint);
    // Fade out, deactivate, then FinishCallback (when given).
    void Hide(std::function<void()> FinishCallback, bool bHint);
    // Fade in, ActionBetween, fade out.
    void ShowHideOverlay(std::function<void()> ActionBetween, bool bHint);
    // -1 (unset) stands for 0.5 s.
    void SetTimeToShowHide();
    void EnableFakeText();

    // The scene's value for the fade time (seconds; -1 = the default 0.5).
    void SetFadeTime(float seconds) { timeToShowHide = seconds; }
    float FadeTime() const { return timeToShowHide; }

    void Awake() override;

private:
    void ChooseLook(bool bHint);
    Engine::Routine ShowRoutine(std::function<void()> FinishCallback);
    Engine::Routine HideRoutine(std::function<void()> FinishCallback);
    Engine::Routine OverlayRoutine(std::function<void()> ActionBetween);
    float timeToShowHide = -1;
};

}  // namespace Plumora
