/*
 * Places a sprite's rectangle around its pivot and hands it, with the combined transform, to the
 * painter.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Painter.h"

namespace Engine {

Rect SpriteRenderer::LocalBounds() const {
    if (!sprite) return {};
    Vec2 size = sprite->Size(), pivot = sprite->Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite || !gameObject()) return {};
    return Painter::BoundsOf(gameObject()->LocalToWorld(), LocalBounds());
}

void SpriteRenderer::Draw(Painter& painter, const Affine2D& worldToScreen) {
    if (!sprite) return;
    Affine2D m = worldToScreen * gameObject()->LocalToWorld();
    // The flip multiplies on the right, so it acts in local space, where the pivot is the origin
    // and stays put.
    if (flipX || flipY) m = m * Affine2D{flipX ? -1.f : 1.f, 0, 0, flipY ? -1.f : 1.f, 0, 0};
    painter.DrawRecolored(*sprite, m, LocalBounds(), color, material_.Current());
}

}  // namespace Engine
