/*
 * Runs the life of scene objects and works out their world poses on demand. Activation, attachment
 * and re-parenting first bring the whole tree's state up to date and only then call component
 * hooks, which may themselves change or free objects, so life tokens are checked along the way.
 * Pose setters only store the local value, raise stamps and drop what was kept below; the next
 * read walks up the parents and keeps the result. The stale flag links the two sides: reads clear
 * it up the parent chain, and writes set it down through the children.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {
std::uint64_t g_parentage = 0;
}  // namespace

// ---------------------------------------------------------------- transform maths
Affine2D Affine2D::From(const Transform2D& t) {
    // The columns are the turned and scaled axes: 90 degrees with scale (2, 3) gives a = 0, b = 2,
    // c = -3, d = 0 up to rounding, so (1, 0) lands on (0, 2) before the position is added.
    float r = t.rotation * Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * t.scale.x, s * t.scale.x, -s * t.scale.y, c * t.scale.y, t.position.x, t.position.y};
}
namespace {
// The product, inlined where the world pose is worked out.
[[gnu::always_inline]] inline Affine2D Product(const Affine2D& m, const Affine2D& o) {
    // Applies o first and m second, so the parent's matrix goes on the left.
    return {m.a * o.a + m.c * o.b, m.b * o.a + m.d * o.b,          m.a * o.c + m.c * o.d,
            m.b * o.c + m.d * o.d, m.a * o.tx + m.c * o.ty + m.tx, m.b * o.tx + m.d * o.ty + m.ty};
}
}  // namespace
Affine2D Affine2D::operator*(const Affine2D& o) const { return Product(*this, o); }
Affine2D Affine2D::Inverse() const {
    float det = Determinant();
    // A matrix with no usable inverse, such as one with a zero scale, gives the identity.
    // Otherwise scale (2, 4) at x = 6 has determinant 8 and inverts to scale (0.5, 0.25) at x =
    // -3.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// ---------------------------------------------------------------- component
int NewCastSlot() {
    // CastSlot asks once per type, so numbers are not reused. Only uniqueness matters, which
    // relaxed order already gives; numbers past the answer table make ComponentCast fall back to
    // dynamic_cast.
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Component::~Component() = default;

const std::string& Component::Name() const {
    // Static because the name is returned by reference and must outlive the call.
    static const std::string none;
    return owner_ ? owner_->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject::LifeChanged();
    // On an inactive object only the flag changes; PropagateActive reads it on activation and
    // calls OnEnable then.
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) return;
    // enabledCalled_ is set before the hook, so a hook that calls SetEnabled again still gets
    // OnEnable and OnDisable in matching pairs.
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) {
        Log::Error("Routine couldn't be started because the object is inactive!", this);
        return {};
    }
    return RoutineHandle(Runtime::Get().Routines().Start(this, std::move(routine)));
}
void Component::StopRoutine(RoutineHandle& handle) {
    // A routine owned by another component is left running, but the caller's handle is emptied
    // either way.
    if (auto s = handle.State(); s && s->owner == this) Runtime::Get().Routines().Stop(s);
    handle.Reset();
}
void Component::StopAllRoutines() { Runtime::Get().Routines().StopAllOf(this); }

// ---------------------------------------------------------------- game object
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    GameObject* g = Runtime::Get().NewObject(std::move(name));
    if (parent) g->SetParent(parent, false);
    return g;
}

GameObject* GameObject::Find(std::string_view name) {
    for (auto* r : Runtime::Get().Roots()) {
        if (r->IsDestroyed() || !r->ActiveInHierarchy()) continue;
        if (r->Name() == name) return r;
        // Only active objects are found, as a player would see them.
        std::vector<GameObject*> stack(r->children_.rbegin(), r->children_.rend());
        while (!stack.empty()) {
            auto* g = stack.back();
            stack.pop_back();
            // Dropping the object here also drops everything below it, so activeSelf_ is enough:
            // every parent on the way was already found active.
            if (g->destroyed_ || !g->activeSelf_) continue;
            if (g->name_ == name) return g;
            stack.insert(stack.end(), g->children_.rbegin(), g->children_.rend());
        }
    }
    return nullptr;
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    localStamp_ = scaleStamp_ = poseStamp_ = ++poseStamps_;
}
GameObject::~GameObject() = default;

// Stops where the result is unchanged, since the children depend on nothing else above them. A
// child switched off by itself therefore keeps its whole subtree untouched.
void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    LifeChanged();
    for (auto* ch : children_) ch->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // The whole subtree reads its new state before any hook runs.
    RefreshActiveInHierarchy();
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // A hook may free this object, and its members can't be read after that. The token is a
    // separate local, so it can still be asked.
    auto life = LifeToken();
    // Components may add components or children from their hooks: walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            // Awake runs once in a component's life, on the first activation if it was attached to
            // an inactive object. OnEnable runs again at each later activation.
            if (!c->awoken_) {
                c->awoken_ = true;
                Runtime::Get().OnComponentAwoken(c);
                c->Awake();
            }
            if (life.expired()) return;
            if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            c->StopAllRoutines();
        }
        if (life.expired()) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActive(nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    LifeChanged();
    Component* raw = c.get();
    // The owner and the list entry must be in place before Awake, which may look up sibling
    // components through them.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Runtime::Get().OnComponentAdded(raw);
    if (!ActiveInHierarchy()) return;
    auto life = raw->LifeToken();
    raw->awoken_ = true;
    Runtime::Get().OnComponentAwoken(raw);
    raw->Awake();
    // The token is tested first: if Awake freed the object, its components went too, and reading
    // raw or this would touch freed memory.
    if (life.expired() || raw->destroyed_ || destroyed_) return;
    if (raw->enabled_ && !raw->enabledCalled_) {
        raw->enabledCalled_ = true;
        raw->OnEnable();
    }
}

// Flags the subtree at once, so lookups skip it before it is freed. No hook runs here.
void GameObject::MarkDestroyed() {
    LifeChanged();
    destroyed_ = true;
    for (auto* ch : children_) ch->MarkDestroyed();
}

void GameObject::Destroy(GameObject* obj) {
    // An object already marked, directly or through a parent, is not queued a second time.
    if (!obj || obj->destroyed_) return;
    obj->MarkDestroyed();
    Runtime::Get().QueueDestroy(obj);
}
void GameObject::Destroy(Component* comp) {
    if (!comp || comp->destroyed_ || !comp->owner_) return;
    Runtime::Get().QueueDestroy(comp);
}
void GameObject::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    obj->MarkDestroyed();
    Runtime::Get().FreeNow(obj);
}

void GameObject::RemoveComponent(Component* c) {
    // The list owns its components, so erasing the entry deletes the component and expires its
    // Refs.
    std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

// The flag stays on whichever object is the root now. KeptAcrossLoads asks the current root, so
// moving this object under another one later can change the answer.
void GameObject::DontDestroyOnLoad() { Root()->kept_ = true; }
bool GameObject::KeptAcrossLoads() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->kept_;
}
GameObject* GameObject::Root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

// Unlike Find, this also returns inactive objects. A child's whole subtree is searched before its
// next sibling.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* ch : children_) {
        if (ch->destroyed_) continue;
        if (ch->name_ == name) return ch;
        if (auto* f = ch->FindChild(name)) return f;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* g = parent; g; g = g->parent_)
        if (g == this) return;  // would make a cycle
    bool was = ActiveInHierarchy();
    // The world pose has to be read before the parent changes; afterwards these calls would answer
    // for the new parent.
    Vec2 wp = Position();
    float wr = Rotation();
    Vec2 ws = LossyScale();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        Runtime::Get().Unroot(this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        Runtime::Get().Register(this);
    ParentChanged();
    // Hooks wait until the end of the method, so they see the new parent, active state and pose
    // together.
    RefreshActiveInHierarchy();
    if (worldStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec2 ps = parent_ ? parent_->LossyScale() : Vec2{1, 1};
        // World scale 3 under a parent scale of 2 gives 1.5 locally. On an axis where the parent's
        // scale is 0 nothing can restore the world scale, so it is stored as the local one.
        SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y});
    }
    bool now = ActiveInHierarchy();
    if (was != now && activeSelf_) PropagateActive(now);
}

int GameObject::SiblingIndex() const {
    // Roots are ordered in the Runtime's list. The result is -1 if the object is not in its list.
    const auto& list = parent_ ? parent_->children_ : Runtime::Get().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts positions after removal: in [a, b, c], moving a to 1 gives [b, a, c], and
    // any index of 2 or more puts it last. Roots are not reordered.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// ---------------------------------------------------------------- transform
namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

std::uint64_t GameObject::LatestStamp() { return poseStamps_; }
std::uint64_t GameObject::ParentageVersion() { return g_parentage; }

void GameObject::SetLocal(const Transform2D& t) {
    static_assert(sizeof(Transform2D) == 5 * sizeof(float), "the pose is compared as plain bytes");
    // Bits, not values: -0 and 0 (or two NaNs) may give different matrices.
    if (SameBits(t, local_)) return;
    // Only a real change of scale raises the scale stamp, so readers of ScaleStamp are not
    // disturbed by plain movement.
    if (!SameBits(t.scale, local_.scale)) scaleStamp_ = ++poseStamps_;
    local_ = t;
    PoseChanged();
}
void GameObject::SetLocalPosition(Vec2 p) {
    if (SameBits(p, local_.position)) return;
    local_.position = p;
    PoseChanged();
}
void GameObject::SetLocalRotation(float deg) {
    if (SameBits(deg, local_.rotation)) return;
    local_.rotation = deg;
    PoseChanged();
}
void GameObject::SetLocalScale(Vec2 s) {
    if (SameBits(s, local_.scale)) return;
    local_.scale = s;
    scaleStamp_ = ++poseStamps_;
    PoseChanged();
}
void GameObject::SetLocalPositionAndRotation(Vec2 p, float deg) {
    if (SameBits(p, local_.position) && SameBits(deg, local_.rotation)) return;
    local_.position = p;
    local_.rotation = deg;
    PoseChanged();
}

void GameObject::PoseChanged() {
    // Only a written pose spoils the local matrix; a change of parent goes straight to
    // FrameChanged and keeps it.
    localValid_ = false;
    FrameChanged();
}
void GameObject::FrameChanged() {
    ++poseWrites_;
    localStamp_ = ++poseStamps_;
    DropKept();
}
void GameObject::ParentChanged() {
    ++g_parentage;
    scaleStamp_ = ++poseStamps_;
    FrameChanged();
}
// Everything below reads this pose: what it kept is dropped, down to where nothing is kept.
void GameObject::DropKept() {
    // A stale object has nothing kept below it, so the walk can stop. Moving an object 100 times
    // between reads visits its subtree once. The pose stamp needs no raise either, since reading
    // it would have cleared the flag.
    if (stale_) return;
    stale_ = true;
    worldValid_ = inverseValid_ = rotationValid_ = scaleValid_ = false;
    poseStamp_ = ++poseStamps_;
    for (GameObject* ch : children_) ch->DropKept();
}
void GameObject::Unstale() const {
    // Parents must be cleared too: a parent left stale would stop DropKept at itself, and this
    // object would go on serving an outdated pose. The loop ends at the first fresh object, whose
    // parents are fresh already.
    for (const GameObject* g = this; g && g->stale_; g = g->parent_) g->stale_ = false;
}

const Affine2D& GameObject::LocalMatrix() const {
    if (!localValid_) {
        localMatrix_ = Affine2D::From(local_);
        localValid_ = true;
    }
    return localMatrix_;
}
const Affine2D& GameObject::WorkOutWorld() const {
    // Products in the same order as ever (innermost first), so every pose reads the same.
    // Matrices kept are read in place; only those to work out again take the call.
    const auto local = [](const GameObject* g) -> const Affine2D& {
        return g->localValid_ ? g->localMatrix_ : g->LocalMatrix();
    };
    Affine2D m = local(this);
    // Starts from the local matrices even if a parent's world matrix is kept, because float
    // products grouped differently can differ in their last bits. A child at (1, 0) under a parent
    // at (5, 0) turned 90 degrees ends at about (5, 1).
    for (const GameObject* g = parent_; g; g = g->parent_) m = Product(local(g), m);
    world_ = m;
    worldValid_ = true;
    Unstale();
    return world_;
}
const Affine2D& GameObject::WorldToLocal() const {
    if (!inverseValid_) {
        worldInverse_ = LocalToWorld().Inverse();
        inverseValid_ = true;
        Unstale();
    }
    return worldInverse_;
}
// Under a parent whose matrix can't be inverted, the inverse is the identity and the world point
// is stored unchanged as the local one.
void GameObject::SetPosition(Vec2 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }
float GameObject::WorkOutRotation() const {
    float r = local_.rotation;
    for (const GameObject* g = parent_; g; g = g->parent_) {
        // Exactly one negative axis mirrors and reverses the sense of turning: local 20 under a
        // parent at 30 with scale (-1, 1) gives 10. The sum is not wrapped to one turn.
        bool mirrored = (g->local_.scale.x < 0) != (g->local_.scale.y < 0);
        r = g->local_.rotation + (mirrored ? -r : r);
    }
    worldRotation_ = r;
    rotationValid_ = true;
    Unstale();
    return r;
}
void GameObject::SetRotation(float worldDeg) {
    if (!parent_) {
        SetLocalRotation(worldDeg);
        return;
    }
    float pr = parent_->Rotation();
    // The sign of the determinant covers mirroring by all parents together; two mirrors cancel.
    // With the parent at 30 and mirrored, world 50 needs local -20, which WorkOutRotation turns
    // back into 30 + 20.
    bool mirrored = parent_->LocalToWorld().Determinant() < 0;
    SetLocalRotation(mirrored ? pr - worldDeg : worldDeg - pr);
}
Vec2 GameObject::WorkOutLossyScale() const {
    Vec2 s = local_.scale;
    // Multiplies axis by axis and ignores rotation, so a child turned 90 degrees under scale (2,
    // 1) still reports (2, 1). It is exact only while the axes stay aligned.
    for (const GameObject* g = parent_; g; g = g->parent_) s = Vec2::Scale(s, g->local_.scale);
    lossyScale_ = s;
    scaleValid_ = true;
    Unstale();
    return s;
}

}  // namespace Engine
