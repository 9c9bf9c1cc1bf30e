#include "engine/ui/RectTransform.h"

#include <bit>
#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {
// Bit for bit, so that an unchanged value is never taken for a change nor the other way round.
bool Same(Vec2 a, Vec2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}
Vec2 ParentSize(const GameObject* parent) {
    if (!parent) return {};
    auto* rt = parent->GetComponent<RectTransform>();
    return rt ? rt->Size() : Vec2{};
}
}  // namespace

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    auto* rt = object->AddComponent<RectTransform>();
    rt->Sync();
    return rt;
}

Vec2 RectTransform::Size() const {
    // Anchors at one point take nothing from the parent's size, so the parents are not asked.
    if (anchorMin_ == anchorMax_) return sizeDelta_;
    Vec2 ps = gameObject() ? ParentSize(gameObject()->Parent()) : Vec2{};
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference(GameObject* parent) const {
    if (!parent) return {};
    auto* prt = parent->GetComponent<RectTransform>();
    if (!prt) return {};
    return AnchorReference(prt->LocalRect());
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
           anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.w * a.x, pr.y + pr.h * a.y};
}

void RectTransform::Init() {
    GameObject* g = gameObject();
    parent_ = g->Parent();
    lastRef_ = AnchorReference(parent_);
    lastLocal_ = g->Local().position;
    anchored_ = lastLocal_ - lastRef_;
    init_ = true;
}

void RectTransform::Sync() {
    GameObject* g = gameObject();
    if (!g) return;
    if (!init_) {
        Init();
        return;
    }
    GameObject* p = g->Parent();
    Vec2 local = g->Local().position;
    Vec2 ref = AnchorReference(p);
    if (p != parent_) {
        // Under another parent the pose the object has now is the truth (kept local or
        // kept world alike); the anchored position is read against the new parent.
        anchored_ = local - ref;
        parent_ = p;
    } else if (local != lastLocal_) {
        anchored_ = local - lastRef_;  // moved by someone else
    }
    lastRef_ = ref;
    local = ref + anchored_;
    g->SetLocalPosition(local);
    lastLocal_ = local;
}

void RectTransform::SyncTree() {
    Sync();
    for (GameObject* ch : gameObject()->Children())
        if (auto* rt = ch->GetComponent<RectTransform>()) rt->SyncTree();
}

Vec2 RectTransform::AnchoredPosition() {
    Sync();
    return anchored_;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchored_ = v;
    Sync();
}
void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTree();
}
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    SyncTree();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (Same(v, sizeDelta_)) return;  // fitted groups set their size every frame
    sizeDelta_ = v;
    SyncTree();
}
void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = gameObject() ? ParentSize(gameObject()->Parent()) : Vec2{};
    SetSizeDelta({size.x - ps.x * (anchorMax_.x - anchorMin_.x), size.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 s = Size();
    if (axis == 0)
        s.x = size;
    else
        s.y = size;
    SetSize(s);
}
Vec2 RectTransform::OffsetMin() {
    Vec2 a = AnchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}
Vec2 RectTransform::OffsetMax() {
    Vec2 a = AnchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}
void RectTransform::SetOffsets(Vec2 offMin, Vec2 offMax) {
    Sync();
    sizeDelta_ = offMax - offMin;
    anchored_ = {offMin.x + sizeDelta_.x * pivot_.x, offMin.y + sizeDelta_.y * pivot_.y};
    SyncTree();
}
void RectTransform::Stretch() { Set({0, 0}, {1, 1}, pivot_, {0, 0}, {0, 0}); }
void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    Sync();
    // Layout groups place their children this way every frame: an unchanged rectangle leaves
    // the children where they are, so the subtree is not walked again.
    if (Same(aMin, anchorMin_) && Same(aMax, anchorMax_) && Same(pivot, pivot_) && Same(anchoredPosition, anchored_) &&
        Same(sizeDelta, sizeDelta_))
        return;
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    anchored_ = anchoredPosition;
    SyncTree();
}

void RectTransform::SetInParent(const Rect& parentRect, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 anchoredPosition,
                                Vec2 sizeDelta) {
    // What Set() would find: the same rectangle, and Sync() with nothing to do (the same parent,
    // not moved by anyone else, the parent's rectangle unchanged, the position where it puts it).
    if (GameObject* g = gameObject(); g && init_ && g->Parent() == parent_ && parent_ && Same(aMin, anchorMin_) &&
                                      Same(aMax, anchorMax_) && Same(pivot, pivot_) &&
                                      Same(anchoredPosition, anchored_) && Same(sizeDelta, sizeDelta_)) {
        const Vec2 local = g->Local().position;
        const Vec2 ref = AnchorReference(parentRect);
        if (Same(local, lastLocal_) && Same(ref, lastRef_) && Same(ref + anchored_, local)) return;
    }
    Set(aMin, aMax, pivot, anchoredPosition, sizeDelta);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (GameObject* g = gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

Affine2D RectTransform::LocalToScreen() const {
    Canvas* c = RootCanvas();
    Affine2D view = c ? c->ViewMatrix() : Affine2D{};
    return view * gameObject()->LocalToWorld();
}
bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    Affine2D m = LocalToScreen();
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && LocalRect().Contains(local);
}
Vec2 RectTransform::ScreenCenter() const { return LocalToScreen().Apply(LocalRect().Center()); }

}  // namespace Engine
