// Graphic: base of what a canvas draws (Image, Text). color multiplies the picture; the
// state tint is set by the selectable that owns the graphic (hover, press, disabled) and
// multiplies on top, so tweens of color and the controls' feedback never fight.
// raycastTarget makes the graphic catch pointers (and block what lies behind it).
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace Engine {

class Painter;
class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    Color stateTint = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform();
    Canvas* OwnerCanvas() const;

    const std::shared_ptr<Material>& SharedMaterial() const { return material_.Shared(); }
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_.SetShared(std::move(m)); }
    // This graphic's own material instance.
    Material& GetMaterial() { return material_.Own(); }
    const Material* DrawnMaterial() const { return material_.Current(); }

    // Draws with toScreen mapping the rectangle's local space to the screen.
    virtual void DrawGraphic(Painter& painter, const Affine2D& toScreen, float alpha) = 0;
    // Whether drawing at this alpha fills every pixel of the rectangle with an opaque colour,
    // hiding whatever lies under it (false unless a graphic knows).
    virtual bool OpaqueAt(float alpha) const {
        (void)alpha;
        return false;
    }
    // Whether a point of the local space hits (inside the rectangle by default).
    virtual bool HitLocal(Vec2 local);

    void Awake() override;

protected:
    Color FinalColor(float alpha) const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * alpha};
    }
    MaterialSlot material_;
};

}  // namespace Engine
