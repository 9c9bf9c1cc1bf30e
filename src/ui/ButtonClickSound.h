// ButtonClickSound: every click of the button on its object plays the "Click" sound through
// the live Audio (nothing before the audio has started, or while effects are muted).
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace Plumora {

class ButtonClickSound : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Button;  // found when created

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
};

}  // namespace Plumora
