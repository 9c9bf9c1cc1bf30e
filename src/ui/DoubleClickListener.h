// DoubleClickListener: raises EventDoubleClick when a second tap follows the last one within
// ClickDelay seconds (game time). Taps are counted from the first; after a double tap the
// count starts again, and so does the wait after a tap that came too late.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace Plumora {

class DoubleClickListener : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Event<> EventDoubleClick;
    float ClickDelay = 0.5f;
    float ClickDelayRemained = 0;
    int ClickCount = 0;

    void Update() override;
    void OnPointerClick(Engine::PointerEventData& data) override;
};

}  // namespace Plumora
