// The event system: turns pointer input (Engine::Input) into pointer events on UI objects.
//
// Each frame, before the components update, every queued pointer input is handled in order.
// The target of a press is the topmost raycast target under the pointer: graphics with
// raycastTarget on, in active objects, not under a canvas group that stops blocking, inside
// every mask above them; screen canvases lie above world ones, and within a canvas the
// graphic drawn last is the topmost. A target that catches the pointer hides everything
// behind it, handled or not.
//
// An event goes to the nearest object, from the hit object up through its parents, that
// has an enabled component taking it; a component says what it takes by deriving from the
// handler interfaces below, and receives it through Component's pointer hooks.
//   press:   OnPointerDown (the press target is that object, or the nearest click taker)
//   move:    once the pointer has moved dragThreshold pixels from the press, OnBeginDrag on
//            the nearest drag taker, then OnDrag on every move; a press target other than
//            the drag target gets OnPointerUp then and loses its click
//   release: OnPointerUp on the press target, then OnPointerClick when it is still under the
//            pointer and no drag began, else OnDrop under the pointer when dragging; then
//            OnEndDrag. A drag never counts as a tap, even on an object taking both.
//   hover:   OnPointerEnter / OnPointerExit as the pointer crosses objects (a finger leaves
//            everything when it lifts)
// A cancelled pointer (focus lost, a second press of the same pointer) gets OnPointerUp and
// OnEndDrag, with no click and no drop. With multiTouch off (the default) only the first
// finger down drives the UI; other fingers are ignored until they lift.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Vec2 screenPosition;
    Vec2 worldPosition;
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vec2 position;  // screen pixels, lower-left origin
    Vec2 delta;     // since the previous event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerDrag;      // the object taking the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrLength() > 0; }
};

// What a component takes; the hooks themselves are Component's.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
};
// Told when a press may become a drag (before any threshold is crossed).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

class EventSystem {
public:
    static float DragThreshold();
    static void SetDragThreshold(float pixels);
    static bool MultiTouch();
    static void SetMultiTouch(bool on);
    // Pointer input is ignored while off.
    static void SetEnabled(bool on);

    // Every raycast target under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screen);
    static RaycastResult Raycast(Vec2 screen);
    // Whether a pointer (the mouse by default) is over a raycast target.
    static bool IsPointerOverUI(int pointerId = -1);
    // The live data of a pointer that is down or hovering; nullptr otherwise.
    static PointerEventData* Pointer(int pointerId);

    // Handles the queued input; the frame does it before the components update.
    static void Process();
    static void Reset();
};

}  // namespace Engine
