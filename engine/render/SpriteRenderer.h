// SpriteRenderer: draws a sprite at its object's transform (world units through the
// sprite's pixels-per-unit), multiplied by color, with the sprite's recolour mask tinted by
// the material (Material::RecolorProperty). A negative scale mirrors the picture; flipX and
// flipY mirror it about the pivot without touching the transform. No sprite draws nothing.
#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;

    const std::shared_ptr<Material>& SharedMaterial() const { return material_.Shared(); }
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_.SetShared(std::move(m)); }
    // This renderer's own material instance.
    Material& GetMaterial() { return material_.Own(); }
    const Material* DrawnMaterial() const { return material_.Current(); }

    // The sprite's rectangle in the object's local space (empty without a sprite).
    Rect LocalBounds() const;
    Rect WorldBounds() const;

    void Draw(Painter& painter, const Affine2D& worldToScreen) override;

private:
    MaterialSlot material_;
};

}  // namespace Engine
