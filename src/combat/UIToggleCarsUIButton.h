// UIToggleCarsUIButton: the switch of the cars' health bars. A click flips the stored choice
// and applies it to both cars; the knob slides right (on) or left (off) and takes its colour.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/UIButtonClick.h"

namespace Kordan {

class UIToggleCarsUIButton : public Plumora::UIButtonClick {
public:
    Engine::Ref<Engine::Image> ToggleImage;
    Engine::Color EnableColor{0.3f, 0.85f, 0.35f, 1};
    Engine::Color DisableColor{0.55f, 0.55f, 0.55f, 1};
    float SlideDuration = 0.3f;

    void OnButtonClick() override;
    // On: EnableColor at (40, 0); off: DisableColor at (-40, 0).
    void ShowState(bool bOn);

    void Start() override;
};

}  // namespace Kordan
