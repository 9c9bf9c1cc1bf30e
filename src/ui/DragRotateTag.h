// DragRotateTag: turns a visual (a hero, a car on a stand) by dragging across a UI element.
//
// The element takes the pointer; a press counts when the element's own raycast is enough
// (bUseCanvasRaycater) or when the pointer, seen from the main camera, is over the visual
// (a collider or sprite of it or its children). While pressed, each frame turns the visual
// by the pointer's horizontal travel in world units times RotationSpeed / 3 degrees about
// RotationAxis; after the release the turn coasts out (times 0.9 a frame). A press that
// never moves more than ROTATE_THRESHOLD (squared world units) from where it began is a tap
// (OnPointerUpEvent). Fast spinning, FastRotationThreshold of squared travel summed over
// drags no more than 2 s apart, raises EventOnFastRotation.
//
// The turn is about an axis in the visual's own frame; the flat visual shows the turn as
// seen by the orthographic camera: about the screen normal (0, 0, 1) it rotates, about the
// up axis (0, 1, 0) it narrows, turns edge-on and shows its mirrored back.
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace Plumora {

class DragRotateTag : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    struct Vec3 {
        float x = 0, y = 0, z = 0;
    };
    static constexpr float ROTATE_THRESHOLD = 1;
    static constexpr double FastRotationWindow = 2;  // seconds between drags that still add up

    Engine::Event<> EventOnFastRotation;
    Engine::Ref<Engine::Camera> Cam;  // the main camera when not set
    Engine::Ref<Engine::GameObject> HeroVisual;
    Vec3 RotationAxis{0, 1, 0};
    bool bUseCanvasRaycater = false;
    Engine::Vec2 PrevMousePos;
    Engine::Vec2 DeltaPos;
    Engine::Vec2 ClickPos;
    bool bRaycastHit = false;
    bool bMoved = false;
    bool bPointerDown = false;
    float RotationSpeed = 10;
    std::function<void()> OnPointerUpEvent;
    float CummulativeDeltaPosX = 0;
    double LastRotationTime = 0;
    float FastRotationThreshold = 3500;

    // A new visual to turn, from the pose it has now.
    void SetHeroVisual(Engine::GameObject* Visual);
    // Degrees turned so far about the axis since the visual was set.
    float TurnedDegrees() const { return Turned; }

    void Update() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

private:
    Engine::Camera* Camera() const;
    // The pointer's world point (z dropped).
    Engine::Vec2 WorldPoint(Engine::Vec2 Screen) const;
    Engine::Vec2 PointerScreen() const;
    bool HitsVisual(Engine::Vec2 World) const;
    void TurnVisual(float Degrees);

    int PointerId = -1;
    // The visual's pose when it was set, and the turn since, as a 3D rotation (rows).
    Engine::Ref<Engine::GameObject> Posed;
    float BaseRotation = 0;
    Engine::Vec2 BaseScale{1, 1};
    float Turn[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float Turned = 0;
};

}  // namespace Plumora
