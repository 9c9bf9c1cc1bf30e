// PhysicsDebugView: draws the physics world (shapes coloured by their bodies' state, joints)
// over the frame through the main camera. It is an overlay renderer: add it to any object, or
// Install one that lives across scene loads; `visible` shows it and toggleKey (default "F3")
// switches it in a window. Headless screenshots show it while visible.
#pragma once
#include <string>

#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/render/Renderer.h"

namespace Engine {

class PhysicsDebugView : public Renderer {
public:
    PhysicsDebugView() { sortingOrder = 1 << 20; }

    bool visible = true;
    unsigned flags = PhysicsDebugDraw::Shapes | PhysicsDebugDraw::Joints;
    std::string toggleKey = "F3";
    float lineWidthPixels = 1.5f;

    // The one view kept across scene loads (made on first call); visible as asked.
    static PhysicsDebugView* Install(bool visible);

    void Update() override;
    void Draw(Painter& painter, const Affine2D& worldToScreen) override;
    bool DrawsOverlay() const override { return true; }
};

}  // namespace Engine
