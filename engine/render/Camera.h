// Camera: an orthographic view of the world. The camera looks at its object's world
// position, turned by its world rotation; orthographicSize is half the visible height in
// world units. Screen points are pixels from the lower-left corner of the screen, viewport
// points run 0..1 over the camera's viewport rectangle.
// The main camera is the enabled, active camera tagged "MainCamera", else the first one.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor{0.094f, 0.102f, 0.125f, 1};
    bool clearBackground = true;
    int depth = 0;               // cameras draw in increasing depth
    Rect viewport{0, 0, 1, 1};   // normalised rectangle of the screen
    unsigned cullingMask = ~0u;  // bit (1 << layer) of the objects drawn

    static Camera* Main();
    static const std::vector<Camera*>& All();

    Rect PixelRect() const;
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    Affine2D WorldToScreenMatrix() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewportPoint) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    Vec2 ViewportToScreenPoint(Vec2 viewportPoint) const;
    // Axis-aligned box of the visible world.
    Rect WorldBounds() const;
    // The world point's screen point lies strictly inside the screen widened by the
    // offsets (pixels) on each side.
    bool IsOnScreen(Vec2 world, float widthOffset = 0, float heightOffset = 0) const;
};

}  // namespace Engine
