// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
// The object's ordinary transform stays the truth for drawing: its local position is the
// pivot point of the rectangle, relative to the parent's pivot. The rectangle itself is
// described as in any anchor-based layout: anchorMin/anchorMax (0..1 of the parent's
// rectangle), pivot (0..1 of the own rectangle), anchoredPosition (the pivot's offset from
// the anchor point) and sizeDelta (the size beyond the anchors' span). When the parent's
// rectangle changes size, the object keeps its anchoredPosition; when something else moves
// the object (a tween, SetPosition, a new parent), the anchoredPosition follows the move.
//
// Units are the canvas's units (the 1920 x 1080 reference of a screen canvas).
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Canvas;

class RectTransform : public Component {
public:
    // The RectTransform of an object, added when it has none.
    static RectTransform* Of(GameObject* object);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition();
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Size of the rectangle, whatever the anchors.
    Vec2 Size() const;
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSize(Vec2 size);
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 OffsetMin();
    Vec2 OffsetMax();
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Anchors, pivot, position and size in one go.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Set() by the parent, parentRect being its LocalRect(): an object already placed so, that
    // nothing moved since, is passed over without being brought in line again.
    void SetInParent(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                     Vec2 sizeDelta);

    // The rectangle in the object's own local space (its pivot at the origin).
    Rect LocalRect() const;

    // Screen conversions through the object's canvas (and its camera for world canvases).
    Affine2D LocalToScreen() const;
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 ScreenCenter() const;
    // The root canvas above (or at) this object, or nullptr.
    Canvas* RootCanvas() const;

    // Brings the local position in line with anchors and the parent's size; the UI calls it.
    void Sync();
    // Sync of this object and every RectTransform below it.
    void SyncTree();

    // Layout groups skip objects that ask to be left alone.
    bool ignoreLayout = false;

private:
    Vec2 AnchorReference(GameObject* parent) const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    void Init();
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchored_;
    bool init_ = false;
    GameObject* parent_ = nullptr;
    Vec2 lastLocal_, lastRef_;
};

}  // namespace Engine
