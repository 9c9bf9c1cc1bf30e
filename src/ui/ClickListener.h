// ClickListener: raises EventOnClick on every tap of its object (any raycast target on it or
// below it that no nearer object takes).
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace Plumora {

class ClickListener : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Event<> EventOnClick;

    void OnPointerClick(Engine::PointerEventData&) override { EventOnClick.Invoke(); }
};

}  // namespace Plumora
