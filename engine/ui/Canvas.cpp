#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

class UISystem final : public System {
public:
    void BeforeUpdate() override {
        UI::Layout();
        EventSystem::Process();
    }
    void OnReset() override { EventSystem::Reset(); }
};

struct Walker {
    std::vector<UIDrawItem>& out;
    const Canvas* root;
    const Vec2* at = nullptr;  // set: only what a mask leaves at this screen point
    void Visit(GameObject* g, const Affine2D& parentM, float alpha, bool blocks, bool clipped, Rect clip, bool isRoot) {
        if (!g->ActiveSelf() || g->IsDestroyed()) return;
        if (at && clipped && !clip.Contains(*at)) return;  // masks only shrink further down
        Affine2D m = parentM * g->LocalMatrix();
        for (auto& c : g->Components()) {
            Component* comp = c.get();
            if (!comp->Enabled()) continue;
            if (!isRoot)
                if (auto* cv = ComponentCast<Canvas>(comp); cv && cv->overrideSorting) return;  // its own layer
            if (auto* cg = ComponentCast<CanvasGroup>(comp)) {
                alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
                blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
            }
        }
        for (auto& c : g->Components())
            if (auto* gr = ComponentCast<Graphic>(c.get()); gr && gr->Enabled())
                out.push_back({gr, m, alpha, blocks, clipped, clip});
        if (g->GetComponent<Mask>() && g->GetComponent<Mask>()->Enabled())
            if (auto* rt = g->GetComponent<RectTransform>()) {
                Rect b = Painter::BoundsOf(m, rt->LocalRect());
                clip = clipped ? Intersect(clip, b) : b;
                clipped = true;
            }
        for (GameObject* ch : g->Children()) Visit(ch, m, alpha, blocks, clipped, clip, false);
    }
};
}  // namespace

namespace {
// Every canvas in creation order (the renderers' order), so that finding them costs no cast.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { Canvases().push_back(this); }
Canvas::~Canvas() { std::erase(Canvases(), this); }

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    out.reserve(Canvases().size());
    for (Canvas* c : Canvases())
        if (c->gameObject() && !c->gameObject()->IsDestroyed()) out.push_back(c);
    return out;
}

bool Canvas::IsRoot() const {
    for (GameObject* g = gameObject() ? gameObject()->Parent() : nullptr; g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float sx = w / std::max(1.f, referenceResolution.x), sy = h / std::max(1.f, referenceResolution.y);
    switch (scaleMode) {
        case ScaleMode::Expand:
            return std::min(sx, sy);
        case ScaleMode::Shrink:
            return std::max(sx, sy);
        case ScaleMode::MatchWidthOrHeight: {
            float t = Clamp01(matchWidthOrHeight);
            return std::pow(2.f, std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
        case ScaleMode::ConstantPixelSize:
            return 1.f;
    }
    return 1.f;
}

bool Canvas::UpdateRootTransform() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !IsRoot()) return false;
    GameObject* g = gameObject();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float s = ScaleFactor();
    auto* rt = RectTransform::Of(g);
    Vec2 pos{w / 2, h / 2}, size{w / s, h / s};
    const Transform2D& t = g->Local();
    bool changed = t.position != pos || t.scale != Vec2{s, s} || t.rotation != 0 || rt->SizeDelta() != size ||
                   rt->AnchorMin() != Vec2{0.5f, 0.5f} || rt->AnchorMax() != Vec2{0.5f, 0.5f};
    if (!changed) return false;
    g->SetLocalPosition(pos);
    g->SetLocalRotation(0);
    g->SetLocalScale({s, s});
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return true;
}

void Canvas::Awake() {
    UI::Install();
    UpdateRootTransform();
}

bool Canvas::DrawsOverlay() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root->renderMode == RenderMode::ScreenSpaceOverlay;
}

bool Canvas::DrawsItself() const { return IsRoot() || overrideSorting; }

Affine2D Canvas::ViewMatrix() const {
    if (DrawsOverlay()) return {};
    const Canvas* root = this;
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    Camera* cam = root->worldCamera ? root->worldCamera.Get() : Camera::Main();
    return cam ? cam->WorldToScreenMatrix() : Affine2D{};
}

void Canvas::Collect(std::vector<UIDrawItem>& out) const { CollectWalk(out, nullptr); }
void Canvas::CollectAt(std::vector<UIDrawItem>& out, Vec2 screen) const { CollectWalk(out, &screen); }

void Canvas::CollectWalk(std::vector<UIDrawItem>& out, const Vec2* at) const {
    GameObject* g = gameObject();
    if (!g || !g->ActiveInHierarchy()) return;
    // What the ancestors add: their transform, groups and masks.
    Affine2D parentM = ViewMatrix();
    if (g->Parent()) parentM = parentM * g->Parent()->LocalToWorld();
    float alpha = g->Parent() ? CanvasGroup::EffectiveAlpha(g->Parent()) : 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    for (GameObject* p = g->Parent(); p; p = p->Parent()) {
        for (auto* cg : p->GetComponents<CanvasGroup>())
            if (cg->Enabled() && !cg->blocksRaycasts) blocks = false;
        if (auto* mk = p->GetComponent<Mask>(); mk && mk->Enabled())
            if (auto* rt = p->GetComponent<RectTransform>()) {
                Rect b = Painter::BoundsOf(ViewMatrix() * p->LocalToWorld(), rt->LocalRect());
                clip = clipped ? Intersect(clip, b) : b;
                clipped = true;
            }
    }
    Walker w{out, this, at};
    w.Visit(g, parentM, alpha, blocks, clipped, clip, true);
}

namespace {
// The last graphic whose opaque rectangle hides the whole screen (what comes before it cannot
// show), or items.size() when none does.
std::size_t Cover(const std::vector<UIDrawItem>& items, int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    auto coversScreen = [&](Rect b) { return b.x <= 0 && b.y <= 0 && b.x + b.w >= w && b.y + b.h >= h; };
    for (std::size_t i = items.size(); i-- > 0;) {
        const UIDrawItem& it = items[i];
        if (it.alpha <= 0 || !it.graphic->OpaqueAt(it.alpha)) continue;
        if (std::fabs(it.toScreen.b) > 1e-6f || std::fabs(it.toScreen.c) > 1e-6f) continue;  // turned
        if (it.clipped && !coversScreen(it.clip)) continue;
        auto* rt = it.graphic->gameObject()->GetComponent<RectTransform>();
        if (rt && coversScreen(Painter::BoundsOf(it.toScreen, rt->LocalRect()))) return i;
    }
    return items.size();
}
}  // namespace

bool Canvas::HidesScreen(int width, int height) {
    collected_.clear();
    Collect(collected_);
    const std::size_t cover = Cover(collected_, width, height);
    firstShown_ = cover < collected_.size() ? cover : 0;
    haveCollected_ = true;
    return cover < collected_.size();
}

void Canvas::Draw(Painter& painter, const Affine2D&) {
    std::vector<UIDrawItem> items;
    std::size_t first = 0;
    if (haveCollected_) {
        items.swap(collected_);
        first = firstShown_;
        haveCollected_ = false;
    } else {
        items.reserve(64);
        Collect(items);
        const std::size_t cover = Cover(items, painter.Width(), painter.Height());
        first = cover < items.size() ? cover : 0;
    }
    for (std::size_t i = first; i < items.size(); ++i) {
        auto& it = items[i];
        if (it.alpha <= 0) continue;
        if (it.clipped) painter.PushClip(it.clip);
        it.graphic->DrawGraphic(painter, it.toScreen, it.alpha);
        if (it.clipped) painter.PopClip();
    }
}

// ---------------------------------------------------------------- UI frame work
void UI::Install() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Screen::AddPreDrawHook([] { UI::Layout(); });
    }
    if (!Runtime::Get().FindSystem<UISystem>()) Runtime::Get().AddSystem(std::make_shared<UISystem>());
}

void UI::Layout() {
    for (Canvas* c : Canvas::All())
        if (c->IsActiveAndEnabled() && c->UpdateRootTransform()) RectTransform::Of(c->gameObject())->SyncTree();
    LayoutGroup::LayoutAll();
}

GameObject* UI::CreateObject(std::string name, GameObject* parent) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    RectTransform::Of(g);
    return g;
}

}  // namespace Engine
