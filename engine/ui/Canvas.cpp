#include "engine/ui/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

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

// What an object hands down to the objects below it: where they are drawn, the groups' alpha
// and raycast blocking, and the masks' clip.
struct Inherited {
    Affine2D m;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

std::vector<Canvas*>& Canvases();
std::uint64_t g_canvasChanges = 0;

// The objects holding a canvas, a canvas group or a mask, sorted: the few whose components
// the walks below must read beyond their graphics. Found again whenever one of those was made
// or destroyed (a component never changes object, and is on its object before any hook runs);
// an object freed since only costs a needless look at its components.
bool Shapes(const GameObject* g) {
    static std::vector<const GameObject*> owners;
    static std::uint64_t canvases = 0, groups = 0;
    static bool known = false;
    if (!known || canvases != g_canvasChanges || groups != CanvasGroup::GroupsAndMasksChanges()) {
        owners.clear();
        for (const Canvas* c : Canvases())
            if (c->gameObject()) owners.push_back(c->gameObject());
        for (const Component* c : CanvasGroup::GroupsAndMasks())
            if (c->gameObject()) owners.push_back(c->gameObject());
        std::sort(owners.begin(), owners.end());
        canvases = g_canvasChanges;
        groups = CanvasGroup::GroupsAndMasksChanges();
        known = true;
    }
    return std::binary_search(owners.begin(), owners.end(), g);
}

// Takes in g's own groups and transform; false when g is not drawn by this canvas (inactive,
// or a nested canvas drawn as a layer of its own). shapes: Shapes(g).
bool Enter(GameObject* g, Inherited& s, bool isRoot, bool shapes) {
    if (!g->ActiveSelf() || g->IsDestroyed()) return false;
    s.m = s.m * g->LocalMatrix();
    if (!shapes) return true;
    for (auto& c : g->Components()) {
        Component* comp = c.get();
        if (!comp->Enabled()) continue;
        if (!isRoot)
            if (auto* cv = ComponentCast<Canvas>(comp); cv && cv->overrideSorting) return false;
        if (auto* cg = ComponentCast<CanvasGroup>(comp)) {
            s.alpha = cg->ignoreParentGroups ? cg->alpha : s.alpha * cg->alpha;
            s.blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : s.blocks && cg->blocksRaycasts;
        }
    }
    return true;
}

// g's own mask narrows the clip of what lies below it (g's own graphics are not clipped by it).
void ClipChildren(const GameObject* g, Inherited& s, bool shapes) {
    if (!shapes) return;
    auto* mk = g->GetComponent<Mask>();
    if (!mk || !mk->Enabled()) return;
    if (auto* rt = g->GetComponent<RectTransform>()) {
        Rect b = Painter::BoundsOf(s.m, rt->LocalRect());
        s.clip = s.clipped ? Intersect(s.clip, b) : b;
        s.clipped = true;
    }
}

// Every graphic in drawing order.
void CollectTree(GameObject* g, Inherited s, bool isRoot, std::vector<UIDrawItem>& out) {
    const bool shapes = Shapes(g);
    if (!Enter(g, s, isRoot, shapes)) return;
    for (auto& c : g->Components())
        if (auto* gr = ComponentCast<Graphic>(c.get()); gr && gr->Enabled())
            out.push_back({gr, s.m, s.alpha, s.blocks, s.clipped, s.clip});
    ClipChildren(g, s, shapes);
    for (GameObject* ch : g->Children()) CollectTree(ch, s, false, out);
}

// The graphics a mask leaves at a screen point, in the reverse of the drawing order (the
// topmost first), so that a raycast stops at its first hit; masked subtrees that leave the
// point out are not walked. False once visit asked to stop.
bool VisitTreeAt(GameObject* g, Inherited s, bool isRoot, Vec2 at,
                 const std::function<bool(const UIDrawItem&)>& visit) {
    if (s.clipped && !s.clip.Contains(at)) return true;  // masks only shrink further down
    const bool shapes = Shapes(g);
    if (!Enter(g, s, isRoot, shapes)) return true;
    Inherited below = s;
    ClipChildren(g, below, shapes);
    const auto& children = g->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!VisitTreeAt(*it, below, false, at, visit)) return false;
    const auto& comps = g->Components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (auto* gr = ComponentCast<Graphic>(it->get()); gr && gr->Enabled())
            if (!visit({gr, s.m, s.alpha, s.blocks, s.clipped, s.clip})) return false;
    return true;
}
}  // namespace

namespace {
// Every canvas in creation order (the renderers' order), so that finding them costs no cast.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() {
    Canvases().push_back(this);
    ++g_canvasChanges;
}
Canvas::~Canvas() {
    std::erase(Canvases(), this);
    ++g_canvasChanges;
}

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
    const int sw = Screen::Width(), sh = Screen::Height();
    ScaleMemo& m = scaleMemo_;
    if (m.known && m.width == sw && m.height == sh && m.mode == scaleMode &&
        std::bit_cast<std::uint32_t>(m.match) == std::bit_cast<std::uint32_t>(matchWidthOrHeight) &&
        std::bit_cast<std::uint64_t>(m.reference) == std::bit_cast<std::uint64_t>(referenceResolution))
        return m.factor;
    m = {true, sw, sh, referenceResolution, scaleMode, matchWidthOrHeight, ScaleFactorFor(sw, sh)};
    return m.factor;
}

float Canvas::ScaleFactorFor(int width, int height) const {
    float w = static_cast<float>(width), h = static_cast<float>(height);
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

namespace {
// What the ancestors of a canvas add: their transform, groups and masks.
Inherited FromAncestors(const Canvas& canvas) {
    GameObject* g = canvas.gameObject();
    Inherited s;
    s.m = canvas.ViewMatrix();
    if (g->Parent()) s.m = s.m * g->Parent()->LocalToWorld();
    s.alpha = g->Parent() ? CanvasGroup::EffectiveAlpha(g->Parent()) : 1.f;
    std::vector<CanvasGroup*> groups;
    for (GameObject* p = g->Parent(); p; p = p->Parent()) {
        groups.clear();
        p->GetComponents(groups);
        for (auto* cg : groups)
            if (cg->Enabled() && !cg->blocksRaycasts) s.blocks = false;
        if (auto* mk = p->GetComponent<Mask>(); mk && mk->Enabled())
            if (auto* rt = p->GetComponent<RectTransform>()) {
                Rect b = Painter::BoundsOf(canvas.ViewMatrix() * p->LocalToWorld(), rt->LocalRect());
                s.clip = s.clipped ? Intersect(s.clip, b) : b;
                s.clipped = true;
            }
    }
    return s;
}
}  // namespace

void Canvas::Collect(std::vector<UIDrawItem>& out) const {
    GameObject* g = gameObject();
    if (!g || !g->ActiveInHierarchy()) return;
    CollectTree(g, FromAncestors(*this), true, out);
}

bool Canvas::VisitHitsAt(Vec2 screen, const std::function<bool(const UIDrawItem&)>& visit) const {
    GameObject* g = gameObject();
    if (!g || !g->ActiveInHierarchy()) return true;
    return VisitTreeAt(g, FromAncestors(*this), true, screen, visit);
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
