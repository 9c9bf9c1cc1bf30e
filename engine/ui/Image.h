// Image: a picture stretched over its rectangle (a plain colour without one).
// Sliced keeps the sprite's nine-slice border at its size; Filled shows fillAmount (0..1)
// of the picture: from one side (Horizontal, Vertical) or as a clock sweep (Radial360,
// starting at fillOrigin 0 bottom, 1 right, 2 top, 3 left). The sprite's recolour mask
// takes the material's tint, as on sprite renderers.
#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void DrawGraphic(Painter& painter, const Affine2D& toScreen, float alpha) override;
    // A plain colour filling its whole rectangle, opaque (pictures are not looked into).
    bool OpaqueAt(float alpha) const override;

private:
    void DrawPicture(Painter& painter, const Affine2D& m, Engine::Rect local, Engine::Rect uv, Color c);
    void DrawRadial(Painter& painter, const Affine2D& m, Engine::Rect local, Color c);
    float fillAmount_ = 1;
};

}  // namespace Engine
