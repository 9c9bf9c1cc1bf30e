/*
 * Turns queued pointer and scroll input into hook calls on UI objects. Process takes the input,
 * merges runs of moves and passes each event to Handle, which raycasts and drives Press,
 * HandleDrag, Release and UpdateHover on that pointer's data. Shared state sits in one EventState,
 * where a PointerEventData carries the press target, drag target and hover chain from one event to
 * the next. Hooks run synchronously in the middle of these steps, so the order in which fields are
 * set and hooks called is visible to handlers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {
struct EventState {
    float dragThreshold = 10;
    bool multiTouch = false;
    bool enabled = true;
    // Keyed by pointer id: negative for the mouse, one id per button, and zero or more for
    // fingers. A finger's entry goes when it lifts; mouse entries stay until Reset.
    std::map<int, std::unique_ptr<PointerEventData>> pointers;
    int primaryFinger = -1;                    // with multi-touch off: the finger that drives the UI
    std::map<int, Ref<GameObject>> lastPress;  // for click counts
};
// Built on first use, so it does not depend on the order in which other statics are initialised.
EventState& E() {
    static EventState e;
    return e;
}

// A disabled taker does not count, so the search in HandlerOf climbs past it to a parent.
template <class I>
bool Takes(const GameObject* g) {
    for (auto& c : g->Components())
        if (ComponentCast<I>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}
// The nearest object, from g up, with an enabled component taking I.
template <class I>
GameObject* HandlerOf(GameObject* g) {
    for (; g; g = g->Parent())
        if (!g->IsDestroyed() && Takes<I>(g)) return g;
    return nullptr;
}
// Calls hook on every enabled component of g that takes I; whether there was one.
template <class I, class F>
bool Execute(GameObject* g, F&& hook) {
    if (!g || g->IsDestroyed()) return false;
    // Takers are collected before the first hook runs, because a hook may add or remove components
    // and upset a loop over Components(). Each is checked again before its call, since an earlier
    // hook may have destroyed or disabled it.
    std::vector<Ref<Component>> takers;
    for (auto& c : g->Components())
        if (ComponentCast<I>(c.get()) && c->IsActiveAndEnabled()) takers.emplace_back(c.get());
    for (auto& r : takers)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) hook(c);
    // True also when a taker found at the start was gone before its turn.
    return !takers.empty();
}
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* g, F&& hook) {
    GameObject* h = HandlerOf<I>(g);
    if (h) Execute<I>(h, hook);
    return h;
}

// Fingers and the remaining mouse id, -1, count as the left button.
PointerButton ButtonOf(int id) {
    return id == -2 ? PointerButton::Right : id == -3 ? PointerButton::Middle : PointerButton::Left;
}

// Handlers may destroy objects at once: everything held across a handler call is a Ref.
void UpdateHover(PointerEventData& d, GameObject* newEnter) {
    // The chain runs from the new object up to the root. Moving from child B to its sibling C
    // under A gives B an exit and C an enter, while A, present in both chains, gets neither.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = newEnter; g; g = g->Parent()) chain.emplace_back(g);
    auto inChain = [&](GameObject* g) {
        return std::any_of(chain.begin(), chain.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
    };
    // Leave what the pointer left, deepest first.
    auto old = d.hovered;
    for (auto& r : old) {
        GameObject* g = r.Get();
        if (!g || inChain(g)) continue;
        Execute<IPointerExitHandler>(g, [&](Component* c) { c->OnPointerExit(d); });
    }
    std::vector<Ref<GameObject>> now;
    for (auto& r : chain) {
        GameObject* g = r.Get();
        if (!g) continue;
        bool was = std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& o) { return o.Get() == g; });
        if (!was) Execute<IPointerEnterHandler>(g, [&](Component* c) { c->OnPointerEnter(d); });
        // The enter hook may just have destroyed the object, so the Ref is tested again before it
        // is kept.
        if (r) now.push_back(r);
    }
    d.hovered = std::move(now);
    d.pointerEnter = chain.empty() ? Ref<GameObject>() : chain.front();
}

// Refreshes what lies under the pointer; it must follow the update of d.position.
void Cast(PointerEventData& d) { d.pointerCurrentRaycast = EventSystem::Raycast(d.position); }

void BeginDragIfDue(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || d.dragging) return;
    float t = EventSystem::DragThreshold();
    // Compares squares to spare a root. With a threshold of 10, a move of (6, 7) gives 85 < 100
    // and waits, while (6, 8) gives 100 and starts the drag.
    if (d.useDragThreshold && (d.position - d.pressPosition).SqrLength() < t * t) return;
    Execute<IBeginDragHandler>(drag, [&](Component* c) { c->OnBeginDrag(d); });
    // Set after the hook, so OnBeginDrag still sees dragging as false.
    d.dragging = true;
    d.eligibleForClick = false;  // a drag never counts as a tap
}

void HandleDrag(PointerEventData& d) {
    BeginDragIfDue(d);
    if (!d.dragging) return;
    // When press and drag target are the same object, it keeps the press and gets its OnPointerUp
    // in Release.
    if (d.pointerPress && d.pointerPress.Get() != d.pointerDrag.Get()) {
        // The press turned into someone else's drag: it is no click any more.
        Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](Component* c) { c->OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // The move that starts a drag also reaches OnDrag, straight after OnBeginDrag.
    if (d.IsPointerMoving()) Execute<IDragHandler>(d.pointerDrag.Get(), [&](Component* c) { c->OnDrag(d); });
}

// Starts a press from a clean state, then settles hover, press target and drag target in that
// order. hit and press are Refs because the enter and down hooks may destroy the objects; a
// destroyed hit leaves no drag target.
void Press(PointerEventData& d) {
    d.delta = {};
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    // Restored on each press before the hooks run, so a handler that clears it in
    // OnInitializePotentialDrag lets the drag start on the next move whatever the distance.
    d.useDragThreshold = true;
    d.dragging = false;
    d.used = false;
    Cast(d);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    Ref<GameObject> hit = d.pointerCurrentRaycast.gameObject;
    UpdateHover(d, hit.Get());
    Ref<GameObject> press = HandlerOf<IPointerDownHandler>(hit.Get());
    if (press)
        Execute<IPointerDownHandler>(press.Get(), [&](Component* c) { c->OnPointerDown(d); });
    else
        press = HandlerOf<IPointerClickHandler>(hit.Get());
    double now = Time::RealTime();
    auto& last = E().lastPress[d.pointerId];
    // Time is counted from press to press. Mouse presses on one object at 5.0, 5.2 and 5.6 seconds
    // give counts of 1, 2 and 1, as the last gap is over 0.3. A press that finds no target starts
    // again at 1.
    if (press && last == press && now - d.clickTime < 0.3)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    last = press;
    d.pointerPress = press;
    d.rawPointerPress = hit;
    d.pointerDrag = HandlerOf<IDragHandler>(hit.Get());
    if (GameObject* drag = d.pointerDrag.Get())
        for (auto& c : drag->Components())
            if (auto* h = ComponentCast<IInitializePotentialDragHandler>(c.get()); h && c->IsActiveAndEnabled())
                h->OnInitializePotentialDrag(d);
}

// Hooks run in the order up, then click or drop, then end of drag. The press fields are cleared
// before OnEndDrag, but dragging stays true until that hook has returned.
void Release(PointerEventData& d, bool cancelled) {
    Ref<GameObject> over = cancelled ? Ref<GameObject>() : d.pointerCurrentRaycast.gameObject;
    if (GameObject* press = d.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [&](Component* c) { c->OnPointerUp(d); });
    GameObject* clickTaker = HandlerOf<IPointerClickHandler>(over.Get());
    // The click needs the press target itself to be the nearest click taker under the pointer. If
    // OnPointerUp destroyed the target, pointerPress is empty and no click follows.
    if (!cancelled && d.pointerPress && d.pointerPress.Get() == clickTaker && d.eligibleForClick) {
        Execute<IPointerClickHandler>(clickTaker, [&](Component* c) { c->OnPointerClick(d); });
    } else if (!cancelled && d.pointerDrag && d.dragging) {
        ExecuteHierarchy<IDropHandler>(over.Get(), [&](Component* c) { c->OnDrop(d); });
    }
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    if (d.pointerDrag && d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](Component* c) { c->OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();
}

// Creates the data on a pointer's first event. It is held by unique_ptr, so its address stays the
// same until the entry is erased.
PointerEventData& DataOf(int id) {
    auto& p = E().pointers[id];
    if (!p) {
        p = std::make_unique<PointerEventData>();
        p->pointerId = id;
        p->button = ButtonOf(id);
    }
    return *p;
}

// With multi-touch off, whether this finger's event counts.
bool FingerCounts(const PointerInput& in) {
    auto& e = E();
    if (e.multiTouch || in.pointerId < 0) return true;
    if (in.action == PointerAction::Down) {
        // While finger 0 leads, a press of finger 1 is refused. When finger 0 lifts, primaryFinger
        // returns to -1, and finger 1 stays ignored until it presses anew.
        if (e.primaryFinger >= 0 && e.primaryFinger != in.pointerId) return false;
        e.primaryFinger = in.pointerId;
        return true;
    }
    return e.primaryFinger == in.pointerId;
}

void Handle(const PointerInput& in) {
    if (!FingerCounts(in)) return;
    auto& e = E();
    bool isMouse = in.pointerId < 0;
    PointerEventData& d = DataOf(in.pointerId);
    // The left button's pointer carries the mouse's hover.
    d.delta = in.position - d.position;
    // The delta above needs the old position, so this assignment must come second. Press sets the
    // delta back to zero.
    d.position = in.position;
    switch (in.action) {
        case PointerAction::Down:
            Press(d);
            break;
        case PointerAction::Move: {
            Cast(d);
            // Moves of the right and middle buttons' pointers, -2 and -3, leave hover alone.
            if (in.pointerId >= -1) UpdateHover(d, d.pointerCurrentRaycast.gameObject.Get());
            if (d.pointerPress || d.pointerDrag || d.eligibleForClick) HandleDrag(d);
            break;
        }
        case PointerAction::Up:
        case PointerAction::Cancel: {
            bool cancelled = in.action == PointerAction::Cancel;
            Cast(d);
            // A release may arrive at a new place with no move before it. Pressing a drag taker at
            // (0, 0) and lifting at (30, 0) still begins the drag here, so Release ends a drag
            // instead of clicking.
            if (!cancelled && d.IsPointerMoving()) HandleDrag(d);
            Release(d, cancelled);
            if (isMouse) {
                if (in.pointerId == -1) UpdateHover(d, cancelled ? nullptr : d.pointerCurrentRaycast.gameObject.Get());
            } else {
                UpdateHover(d, nullptr);
                // d refers into this entry, so the exit hooks above must run first and d must not
                // be used afterwards.
                e.pointers.erase(in.pointerId);
                if (e.primaryFinger == in.pointerId) e.primaryFinger = -1;
            }
            break;
        }
    }
}

void Coalesce(std::vector<PointerInput>& q) {
    // Many motion events within a frame: only the last of a run matters for hover and drag.
    std::vector<PointerInput> out;
    out.reserve(q.size());
    for (auto& in : q) {
        // Merging stops at a change of pointer or action, so presses keep their place: move, move,
        // down, move becomes move, down, move. No distance is lost, because Handle measures delta
        // from the last handled position.
        if (in.action == PointerAction::Move && !out.empty() && out.back().action == PointerAction::Move &&
            out.back().pointerId == in.pointerId)
            out.back() = in;
        else
            out.push_back(in);
    }
    q.swap(out);
}

bool InsideScreenOrCanvas(const UIDrawItem& item, Vec2 screen, Vec2& local) {
    // The clip is tested in screen space, before the point is brought into the graphic's local
    // space.
    if (item.clipped && !item.clip.Contains(screen)) return false;
    Affine2D m = item.toScreen;
    // A transform squashed to no area, such as a scale of zero, has no inverse and cannot be hit.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return item.graphic->HitLocal(local);
}
}  // namespace

float EventSystem::DragThreshold() { return E().dragThreshold; }
// Negative values become 0, with which the next move event after a press starts the drag.
void EventSystem::SetDragThreshold(float px) { E().dragThreshold = std::max(0.f, px); }
bool EventSystem::MultiTouch() { return E().multiTouch; }
void EventSystem::SetMultiTouch(bool on) { E().multiTouch = on; }
void EventSystem::SetEnabled(bool on) { E().enabled = on; }

namespace {
// The hits under a screen point, topmost first: screen canvases over world ones, then by
// drawing order, last drawn first. take(result) answers whether to look further.
template <class Take>
void ForEachHit(Vec2 screen, Take&& take) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::All())
        if (c->IsActiveAndEnabled() && c->DrawsItself()) canvases.push_back(c);
    // Front canvases come first. The sorting layer is compared only between two world canvases; an
    // overlay canvas of order 0 still precedes a world one of order 100.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->DrawsOverlay() != b->DrawsOverlay()) return a->DrawsOverlay();
        if (!a->DrawsOverlay() && a->sortingLayer != b->sortingLayer) return a->sortingLayer > b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->Sequence() > b->Sequence();
    });
    // Returning true means look further, so items that do not block or are missed are passed over.
    // A false from take ends the walk through the canvas, and then the loop over canvases below.
    const std::function<bool(const UIDrawItem&)> visit = [&](const UIDrawItem& it) {
        if (!it.blocksRaycasts || !it.graphic->raycastTarget) return true;
        Vec2 local;
        if (!InsideScreenOrCanvas(it, screen, local)) return true;
        RaycastResult r;
        r.gameObject = it.graphic->gameObject();
        r.graphic = it.graphic;
        r.screenPosition = screen;
        r.worldPosition = it.graphic->gameObject()->TransformPoint(local);
        return take(std::move(r));
    };
    for (Canvas* c : canvases)
        if (!c->VisitHitsAt(screen, visit)) return;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    ForEachHit(screen, [&](RaycastResult&& r) {
        out.push_back(std::move(r));
        return true;
    });
    return out;
}

// The topmost hit alone: the canvases under it are not walked.
RaycastResult EventSystem::Raycast(Vec2 screen) {
    RaycastResult first;
    ForEachHit(screen, [&](RaycastResult&& r) {
        first = std::move(r);
        return false;
    });
    return first;
}

// Casts afresh from the pointer's last position, so it follows objects that have moved since the
// last event. An unknown pointer gives false.
bool EventSystem::IsPointerOverUI(int pointerId) {
    auto& p = E().pointers;
    auto it = p.find(pointerId);
    if (it == p.end()) return false;
    return Raycast(it->second->position).IsValid();
}

// The pointer returned is not owned by the caller and dies when the finger lifts or Reset runs.
PointerEventData* EventSystem::Pointer(int pointerId) {
    auto& p = E().pointers;
    auto it = p.find(pointerId);
    return it == p.end() ? nullptr : it->second.get();
}

void EventSystem::Process() {
    // Both queues are fetched before the switch is tested, so input met while off is dropped here,
    // not left unread.
    auto queue = Input::TakePointerEvents();
    auto scrolls = Input::TakeScrollEvents();
    if (!E().enabled) return;
    Coalesce(queue);
    for (auto& in : queue) Handle(in);
    for (auto& s : scrolls) {
        // Scrolling uses its own temporary data, leaving the live pointers' press and hover
        // untouched.
        PointerEventData d;
        d.position = s.position;
        d.scrollDelta = s.delta;
        d.pointerCurrentRaycast = Raycast(s.position);
        for (GameObject* g = d.pointerCurrentRaycast.gameObject.Get(); g; g = g->Parent()) {
            std::vector<Ref<Component>> takers;
            for (auto& c : g->Components())
                if (ComponentCast<IScrollHandler>(c.get()) && c->IsActiveAndEnabled()) takers.emplace_back(c.get());
            // OnScroll is declared by the interface, not by Component, hence the second cast.
            for (auto& r : takers)
                if (Component* c = r.Get()) ComponentCast<IScrollHandler>(c)->OnScroll(d);
            // The innermost taker wins: a scroll area nested in another keeps the event to itself.
            if (!takers.empty()) break;
        }
    }
}

// Forgets presses, drags and hover without calling up, end-drag or exit hooks.
void EventSystem::Reset() {
    auto& e = E();
    e.pointers.clear();
    e.lastPress.clear();
    e.primaryFinger = -1;
    e.enabled = true;
    e.multiTouch = false;
    e.dragThreshold = 10;
}

}  // namespace Engine
