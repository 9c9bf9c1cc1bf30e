// LineRenderer: a polyline of a given width (world units), coloured from startColor to
// endColor along its length and multiplied by the material's tint when it has one. Points
// are world positions, or local to the object when useWorldSpace is off.
#pragma once
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(static_cast<std::size_t>(std::max(0, n))); }
    void SetPosition(int index, Vec2 p) {
        if (index >= 0 && index < PositionCount()) positions_[static_cast<std::size_t>(index)] = p;
    }
    Vec2 GetPosition(int index) const {
        return index >= 0 && index < PositionCount() ? positions_[static_cast<std::size_t>(index)] : Vec2{};
    }
    void SetPositions(std::vector<Vec2> p) { positions_ = std::move(p); }
    const std::vector<Vec2>& Positions() const { return positions_; }

    const std::shared_ptr<Material>& SharedMaterial() const { return material_.Shared(); }
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_.SetShared(std::move(m)); }
    Material& GetMaterial() { return material_.Own(); }

    void Draw(Painter& painter, const Affine2D& worldToScreen) override;

private:
    std::vector<Vec2> positions_;
    MaterialSlot material_;
};

}  // namespace Engine
