/*
 * Draws a sprite or a plain colour into the object's rectangle. DrawGraphic works out the colour,
 * drops invisible or empty cases, fits the rectangle to the sprite's aspect if asked, then picks a
 * path by type. Most paths end in DrawPicture; a sliced sprite with a border goes to the painter
 * directly, and a partial radial fill builds its own triangles in DrawRadial.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    rectTransform()->SetSize({static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())});
}

void Image::DrawPicture(Painter& painter, const Affine2D& m, Engine::Rect local, Engine::Rect uv, Color c) {
    if (sprite)
        painter.DrawRecolored(*sprite, m, local, c, material_.Current(), uv);
    else
        painter.DrawRect(m, local, c);
}

void Image::DrawRadial(Painter& painter, const Affine2D& m, Engine::Rect r, Color c) {
    // The sweep in the unit square around its centre, from the origin side's middle.
    const float startDeg[4] = {-90, 0, 90, 180};
    // Angles run anticlockwise from the right, so a clockwise fill has a negative sweep.
    float start = startDeg[std::clamp(fillOrigin, 0, 3)];
    float sweep = fillAmount_ * 360.f * (fillClockwise ? -1.f : 1.f);
    auto edge = [](float deg) {
        float a = deg * Deg2Rad, cx = std::cos(a), cy = std::sin(a);
        // Stretches the direction until its longer component is 0.5, which puts the point on the
        // square's edge: 0 degrees gives (1, 0.5) and 45 degrees gives (1, 1).
        float t = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
        return Vec2{0.5f + cx * t, 0.5f + cy * t};
    };
    std::vector<Vec2> ring{edge(start)};
    // Corners of the square lie at 45 + 90k degrees; take those the sweep passes.
    float dir = sweep < 0 ? -1.f : 1.f;
    // First corner strictly past the start. From the bottom (-90), clockwise at half fill, k runs
    // -2, -3: corners -135 and -225 are passed, and -315 lies 225 degrees away, beyond the sweep
    // of 180.
    float k0 = dir > 0 ? std::floor((start - 45) / 90) + 1 : std::ceil((start - 45) / 90) - 1;
    for (float k = k0;; k += dir) {
        float corner = 45 + 90 * k;
        if ((corner - start) * dir >= std::fabs(sweep)) break;
        ring.push_back(edge(corner));
    }
    ring.push_back(edge(start + sweep));
    std::vector<Vertex2D> v;
    std::vector<int> idx;
    auto vertex = [&](Vec2 u) {
        Vec2 local{r.x + u.x * r.w, r.y + u.y * r.h};
        v.push_back({m.Apply(local), u, c});
    };
    vertex({0.5f, 0.5f});
    for (auto& p : ring) vertex(p);
    // A fan around vertex 0, the centre. The half fill above has four ring points and so three
    // triangles.
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    painter.DrawGeometry(sprite.get(), false, v, idx);
    // A second pass over the same triangles for the recolour mask, with the material's tint
    // multiplied in; no material or no tint counts as white.
    if (sprite && sprite->HasMask()) {
        const Material* mat = material_.Current();
        Color tint = mat ? mat->Tint().value_or(Color::White()) : Color::White();
        for (auto& q : v) q.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        painter.DrawGeometry(sprite.get(), true, v, idx);
    }
}

bool Image::OpaqueAt(float alpha) const {
    if (sprite || (type == Type::Filled && fillAmount_ < 1)) return false;
    // Half a step of an eight-bit channel below 1, so an alpha that rounds to 255 counts as
    // opaque.
    return FinalColor(alpha).a >= 1 - 0.5f / 255;
}

void Image::DrawGraphic(Painter& painter, const Affine2D& m, float alpha) {
    Color c = FinalColor(alpha);
    if (c.a <= 0) return;
    Engine::Rect r = rectTransform()->LocalRect();
    // Also keeps the aspect division below from dividing by zero.
    if (r.w <= 0 || r.h <= 0) return;
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0) {
        float aspect = static_cast<float>(sprite->Width()) / sprite->Height();
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            // The spare width is shared out by the pivot. A square sprite in a 200 by 100
            // rectangle becomes 100 wide, and a pivot of 0.5 moves it 50 to the right.
            r.x += (r.w - w) * rectTransform()->Pivot().x;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) * rectTransform()->Pivot().y;
            r.h = h;
        }
    }
    switch (type) {
        case Type::Simple:
            DrawPicture(painter, m, r, {0, 0, 1, 1}, c);
            break;
        case Type::Sliced:
            if (sprite && sprite->HasBorder())
                painter.DrawSliced(*sprite, m, r, c, material_.Current(), 1.f);
            else
                DrawPicture(painter, m, r, {0, 0, 1, 1}, c);
            break;
        case Type::Filled: {
            if (fillAmount_ <= 0) return;
            if (fillMethod == FillMethod::Radial360) {
                if (fillAmount_ >= 1)
                    DrawPicture(painter, m, r, {0, 0, 1, 1}, c);
                else
                    DrawRadial(painter, m, r, c);
                return;
            }
            // Rectangle and uv shrink together, so the picture is cropped, not squeezed. A quarter
            // fill from the right of a 200 wide rectangle draws 50 units at offset 150, with uv
            // from 0.75 to 1.
            Engine::Rect part = r, uv{0, 0, 1, 1};
            if (fillMethod == FillMethod::Horizontal) {
                part.w = r.w * fillAmount_;
                uv.w = fillAmount_;
                if (fillOrigin == 1) {
                    part.x = r.x + r.w - part.w;
                    uv.x = 1 - fillAmount_;
                }
            } else {
                part.h = r.h * fillAmount_;
                uv.h = fillAmount_;
                if (fillOrigin == 1) {
                    part.y = r.y + r.h - part.h;
                    uv.y = 1 - fillAmount_;
                }
            }
            DrawPicture(painter, m, part, uv, c);
            break;
        }
    }
}

}  // namespace Engine
