/*
 * Turns a polyline into a strip of triangles in screen space and hands it to the painter in one
 * call. Points are transformed first, then their distances along the line are summed to drive
 * width and colour. Each point yields two vertices, one on either side, and each point after the
 * first adds a quad back to the previous pair.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/render/Painter.h"

namespace Engine {

void LineRenderer::Draw(Painter& painter, const Affine2D& worldToScreen) {
    if (positions_.size() < 2) return;
    Affine2D toWorld = useWorldSpace ? Affine2D{} : gameObject()->LocalToWorld();
    Affine2D m = worldToScreen * toWorld;
    // The square root of the area scale is the length scale. The object's own matrix is left out,
    // so its scale moves local points but doesn't thicken the line.
    float scale = std::sqrt(std::fabs(worldToScreen.Determinant()));  // widths are world units
    std::vector<Vec2> pts;
    pts.reserve(positions_.size() + 1);
    for (auto& p : positions_) pts.push_back(m.Apply(p));
    if (loop) pts.push_back(pts.front());
    std::vector<float> along(pts.size(), 0.f);
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    // Avoids dividing by zero when all points coincide.
    float total = along.back() > 0 ? along.back() : 1.f;
    const Material* mat = material_.Current();
    Color tint = mat ? mat->Tint().value_or(Color::White()) : Color::White();

    std::vector<Vertex2D> v;
    std::vector<int> idx;
    v.reserve(pts.size() * 2);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Miter direction: the mean of the neighbouring segments' normals.
        Vec2 dirIn = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : Vec2{};
        Vec2 dirOut = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : Vec2{};
        if (loop && pts.size() > 2) {
            // The last point repeats the first, so the true predecessor is at size - 2. Both
            // copies get the same miter and the seam closes.
            if (i == 0) dirIn = (pts[0] - pts[pts.size() - 2]).Normalized();
            if (i + 1 == pts.size()) dirOut = (pts[1] - pts[0]).Normalized();
        }
        Vec2 dir = (dirIn + dirOut).Normalized();
        // On a full reversal the two directions cancel out, so one segment's direction is used.
        if (dir.SqrLength() < 1e-8f) dir = dirOut.SqrLength() > 0 ? dirOut : dirIn;
        Vec2 normal{-dir.y, dir.x};
        Vec2 segNormal = dirOut.SqrLength() > 0 ? Vec2{-dirOut.y, dirOut.x} : Vec2{-dirIn.y, dirIn.x};
        float cosHalf = Vec2::Dot(normal, segNormal);
        // A right-angle turn has cosHalf of about 0.71 and widens the joint by 1.41, keeping the
        // segments at full width.
        float miter = cosHalf > 0.25f ? 1.f / cosHalf : 4.f;  // limit spikes at sharp turns
        float t = along[i] / total;
        float half = (startWidth + (endWidth - startWidth) * t) * scale * 0.5f * miter;
        Color c = Color::Lerp(startColor, endColor, t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        v.push_back({pts[i] + normal * half, {t, 0}, c});
        v.push_back({pts[i] - normal * half, {t, 1}, c});
        if (i > 0) {
            int b = static_cast<int>(i) * 2;
            // Two triangles share the edge from b - 1 to b.
            idx.insert(idx.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
        }
    }
    painter.DrawGeometry(nullptr, false, v, idx);
}

}  // namespace Engine
