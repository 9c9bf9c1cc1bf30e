// CarMoveInput: the screen area the player drags on to steer in combat. A press remembers
// where the finger touched; while it is down, CurrentDeltaPos is how far the finger has moved
// from there, in viewport units (0..1 across the screen); lifting the finger zeroes it.
// A drag that leaves the area goes on until the finger lifts. The combat mode reads the sign
// of the horizontal part each frame: right of the touch point drives forwards, left backwards.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace Kordan {

class CarMoveInput : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerExitHandler,
                     public Engine::IInitializePotentialDragHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler {
public:
    Engine::Ref<Engine::Camera> MainCam;
    bool bDrag = false;
    Engine::Vec2 StartPos;
    Engine::Vec2 CurrentPos;
    Engine::Vec2 CurrentDeltaPos;

    float XDeltaPos() const { return CurrentDeltaPos.x; }

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& Data) override;
    void OnPointerUp(Engine::PointerEventData& Data) override;
    void OnPointerExit(Engine::PointerEventData& Data) override;
    // Every move counts, however small: no drag threshold on this area.
    void OnInitializePotentialDrag(Engine::PointerEventData& Data) override;
    void OnBeginDrag(Engine::PointerEventData& Data) override;
    void OnDrag(Engine::PointerEventData& Data) override;

    // While a finger is down: CurrentPos = the pointer (screen pixels) in viewport units,
    // CurrentDeltaPos = CurrentPos - StartPos.
    void UpdateDeltaPos(Engine::Vec2 ScreenPos);

private:
    Engine::Vec2 ToViewport(Engine::Vec2 Screen) const;
};

}  // namespace Kordan
