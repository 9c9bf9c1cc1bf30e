/*
 * Turns pointer events on the steering area into a drag offset. A press fixes the start point and
 * raises bDrag, drag events move the current point while the flag is up, and a release clears the
 * flag and the offset.
 */
#include "vehicle/CarMoveInput.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Kordan {

void CarMoveInput::Awake() { MainCam = Engine::Camera::Main(); }

Engine::Vec2 CarMoveInput::ToViewport(Engine::Vec2 Screen) const {
    if (auto* cam = MainCam.Get()) return cam->ScreenToViewportPoint(Screen);
    // No camera: the whole screen is the viewport.
    const float w = static_cast<float>(std::max(1, Engine::Screen::Width()));
    // The minimum of 1 prevents a division by zero when the screen reports no size.
    const float h = static_cast<float>(std::max(1, Engine::Screen::Height()));
    return {Screen.x / w, Screen.y / h};
}

void CarMoveInput::OnPointerDown(Engine::PointerEventData& Data) {
    CurrentDeltaPos = {};
    StartPos = CurrentPos = ToViewport(Data.position);
    bDrag = true;
}

void CarMoveInput::OnPointerUp(Engine::PointerEventData&) {
    bDrag = false;
    CurrentPos = {};
    CurrentDeltaPos = {};
}

void CarMoveInput::OnPointerExit(Engine::PointerEventData&) {}

void CarMoveInput::OnInitializePotentialDrag(Engine::PointerEventData& Data) { Data.useDragThreshold = false; }

void CarMoveInput::OnBeginDrag(Engine::PointerEventData& Data) { UpdateDeltaPos(Data.position); }

void CarMoveInput::OnDrag(Engine::PointerEventData& Data) { UpdateDeltaPos(Data.position); }

void CarMoveInput::UpdateDeltaPos(Engine::Vec2 ScreenPos) {
    if (!bDrag) return;
    CurrentPos = ToViewport(ScreenPos);
    // Pressed at x 0.5 and now at 0.3, the offset is -0.2; StartPos stays put during the drag.
    CurrentDeltaPos = CurrentPos - StartPos;
}

}  // namespace Kordan
