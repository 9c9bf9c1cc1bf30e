// The scene model: GameObject (name, tag, active flag, transform, parent and children,
// components) and Component (hooks called by the frame loop), and Ref<T>, the weak handle
// through which objects hold each other.
//
// Rules of the model:
// - Objects live in the Runtime; create them with GameObject::Create and never delete them.
//   Destroy marks an object (and its children) destroyed and frees it at the end of the
//   frame; DestroyImmediate frees it at once. A freed object reads as empty through Ref.
// - A component is owned by its object. AddComponent runs Awake at once (when the object is
//   active in the hierarchy; otherwise on first activation) and then OnEnable. Start runs
//   before the component's first Update. Deactivating an object disables its components and
//   stops their routines.
// - Collision, trigger and pointer hooks take types declared by the physics and UI modules.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Component;
struct Collision2D;
class Collider2D;
struct PointerEventData;

// Base of everything a Ref can point at: carries the life token that Refs watch.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    virtual const std::string& Name() const = 0;
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_ = std::make_shared<char>('\0');
};

inline std::weak_ptr<void> LifeTokenOf(const Object* o) { return o ? o->LifeToken() : std::weak_ptr<void>(); }

// Weak handle: empty once its object is freed. Compare with nullptr or test as bool.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(LifeTokenOf(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Get()), life_(LifeTokenOf(o.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

// Position, rotation (degrees counter-clockwise) and scale relative to the parent.
struct Transform2D {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

// A 2D affine matrix [a c tx; b d ty].
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2D From(const Transform2D& t);
    Affine2D operator*(const Affine2D& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D Inverse() const;
    float Determinant() const { return a * d - b * c; }
};

class Component : public Object {
public:
    ~Component() override;
    GameObject* gameObject() const { return owner_; }
    const std::string& Name() const override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }
    // Whether the class overrides the hooks of any of these phases (ComponentPhase bits).
    bool TakesPart(std::uint8_t phases) const { return (phases_ & phases) != 0; }

    // Routines run on this component and stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnDrop(PointerEventData&) {}

private:
    friend class GameObject;
    friend class Runtime;
    template <class T>
    friend T* ComponentCast(Component* c);
    GameObject* owner_ = nullptr;
    // Set by AddComponent: the class's answers to typed lookups, the frame passes its hooks
    // need (see ComponentPhases) and the creation order that the passes keep.
    struct ClassCasts* casts_ = nullptr;
    std::uint8_t phases_ = 0xFF;
    std::uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool destroyed_ = false;
};

// ---------------------------------------------------------------- typed lookups
// Whether a component is a T, answered once per component class and T: each class keeps,
// for every T asked about, "not a T" or the pointer offset of its T part (fixed for a
// most-derived class), so a lookup costs a load, not a dynamic_cast. Safe from any thread.
struct ClassCasts {
    static constexpr int Slots = 256;
    // 0: not asked yet; 2: not a T; (offset << 1) | 1: a T at that byte offset.
    std::atomic<std::int32_t> answers[Slots] = {};
};
int NewCastSlot();
template <class T>
int CastSlot() {
    static const int slot = NewCastSlot();
    return slot;
}
template <class T>
ClassCasts* ClassCastsOf() {
    static ClassCasts casts;
    return &casts;
}

// The first time a class is asked whether it is a T: the dynamic_cast, kept out of line so
// that every later lookup is inlined where it is asked.
template <class T>
[[gnu::noinline]] std::int32_t LearnComponentCast(Component* c, std::atomic<std::int32_t>& answer) {
    T* t = dynamic_cast<T*>(c);
    const std::int32_t a =
        t ? static_cast<std::int32_t>((reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) * 2) | 1 : 2;
    answer.store(a, std::memory_order_relaxed);
    return a;
}

// c as a T (a base, the class itself or an interface it implements), or nullptr.
template <class T>
[[gnu::always_inline]] inline T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const int slot = CastSlot<T>();
        if (!c->casts_ || slot >= ClassCasts::Slots) [[unlikely]]
            return dynamic_cast<T*>(c);
        auto& answer = c->casts_->answers[slot];
        std::int32_t a = answer.load(std::memory_order_relaxed);
        if (a == 0) [[unlikely]]
            a = LearnComponentCast<T>(c, answer);
        return (a & 1) ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (a >> 1)) : nullptr;
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

// ---------------------------------------------------------------- frame passes
// The frame loop's passes, and the contact hooks called every physics step, that a component
// class takes part in: those whose hook it overrides. A hook it cannot be asked about
// (private, overloaded) counts as overridden.
enum ComponentPhase : std::uint8_t {
    PhaseUpdate = 1,
    PhaseLateUpdate = 2,
    PhaseFixedUpdate = 4,
    PhaseCollisionStay = 8,
    PhaseTriggerStay = 16,
};
template <class T>
constexpr std::uint8_t ComponentPhases() {
    constexpr bool update = !requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
    constexpr bool late = !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
    constexpr bool fixed = !requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
    constexpr bool collisionStay = !requires {
        requires std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>;
    };
    constexpr bool triggerStay = !requires {
        requires std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D*)>;
    };
    return (update ? PhaseUpdate : 0) | (late ? PhaseLateUpdate : 0) | (fixed ? PhaseFixedUpdate : 0) |
           (collisionStay ? PhaseCollisionStay : 0) | (triggerStay ? PhaseTriggerStay : 0);
}

class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under parent, keeping its local pose).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // First active object with that exact name, or nullptr.
    static GameObject* Find(std::string_view name);
    // Marks obj and its children destroyed; frees them at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* comp);
    static void DestroyImmediate(GameObject* obj);

    ~GameObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::string tag;
    int layer = 0;

    bool ActiveSelf() const { return activeSelf_; }
    // Kept up to date whenever this object or a parent is activated, deactivated or re-parented.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    // Kept across scene loads; applies to the root of the hierarchy.
    void DontDestroyOnLoad();
    bool KeptAcrossLoads() const;

    GameObject* Parent() const { return parent_; }
    GameObject* Root();
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Depth-first search of the children (not this object) for an exact name.
    GameObject* FindChild(std::string_view name) const;
    // worldStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(GameObject* parent, bool worldStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Transform: local pose and world conversions. The pose is written only through the
    // setters, so that what is worked out from it here and below is kept until it changes.
    const Transform2D& Local() const { return local_; }
    void SetLocal(const Transform2D& t);
    void SetLocalPosition(Vec2 p);
    void SetLocalRotation(float deg);
    void SetLocalScale(Vec2 s);
    void SetLocalPositionAndRotation(Vec2 p, float deg);
    // SetLocalPositionAndRotation, then PoseStamp, in one: what the physics write-back does for
    // every moving body at every step.
    std::uint64_t SetLocalPositionAndRotationStamp(Vec2 p, float deg) {
        // Bits, not values, as the other setters compare.
        std::uint64_t position, heldPosition;
        std::uint32_t rotation, heldRotation;
        static_assert(sizeof position == sizeof p && sizeof rotation == sizeof deg);
        std::memcpy(&position, &p, sizeof p);
        std::memcpy(&heldPosition, &local_.position, sizeof p);
        std::memcpy(&rotation, &deg, sizeof deg);
        std::memcpy(&heldRotation, &local_.rotation, sizeof deg);
        if (position != heldPosition || rotation != heldRotation) {
            local_.position = p;
            local_.rotation = deg;
            localValid_ = false;
            ++poseWrites_;
            localStamp_ = ++poseStamps_;
            if (!stale_) {
                // What DropKept and then PoseStamp would do here: drop what was kept, give a new
                // stamp, and, read at once, stay fresh.
                worldValid_ = inverseValid_ = rotationValid_ = scaleValid_ = false;
                poseStamp_ = ++poseStamps_;
                for (GameObject* ch : children_) ch->DropKept();
                return poseStamp_;
            }
        }
        return PoseStamp();
    }
    // The local pose as a matrix, worked out again only when the pose has changed.
    const Affine2D& LocalMatrix() const;
    // Worked out again only when this pose, a parent's or the parentage changed.
    Affine2D LocalToWorld() const { return worldValid_ ? world_ : WorkOutWorld(); }
    Vec2 Position() const { return LocalToWorld().Apply({}); }
    void SetPosition(Vec2 world);
    // World rotation: the parents' rotations added, turned round under a mirroring parent.
    float Rotation() const { return rotationValid_ ? worldRotation_ : WorkOutRotation(); }
    void SetRotation(float worldDeg);
    Vec2 LossyScale() const { return scaleValid_ ? lossyScale_ : WorkOutLossyScale(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    // The inverse of LocalToWorld, kept like it.
    const Affine2D& WorldToLocal() const;
    // A number that changes whenever the world pose may have changed: while it stays the
    // same, everything read from the pose reads the same.
    std::uint64_t PoseStamp() const {
        if (stale_) Unstale();
        return poseStamp_;
    }
    // Changes whenever this object's own local pose is written or its parent changes.
    std::uint64_t LocalStamp() const { return localStamp_; }
    // Changes whenever this object's local scale is written or its parent changes.
    std::uint64_t ScaleStamp() const { return scaleStamp_; }
    // Every stamp given out so far is at most this.
    static std::uint64_t LatestStamp();
    // Changes whenever any object changes parent.
    static std::uint64_t ParentageVersion();
    // Changes whenever a component or an object may have been enabled, disabled, activated,
    // deactivated, added or marked destroyed: while it stays, IsActiveAndEnabled reads the same.
    static std::uint64_t LifeVersion() { return lifeVersion_; }
    static void LifeChanged() { ++lifeVersion_; }
    // Counts every write of a local pose and every change of parent, of any object.
    static std::uint64_t PoseWrites() { return poseWrites_; }
    Vec2 Right() const { return RotateDeg({1, 0}, Rotation()); }
    Vec2 Up() const { return RotateDeg({0, 1}, Rotation()); }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        c->casts_ = ClassCastsOf<T>();
        c->phases_ = ComponentPhases<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object first, then its descendants depth first, parents before children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Runtime;
    friend class Component;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void MarkDestroyed();
    void PropagateActive(bool nowActive);
    // Recomputes the active-in-hierarchy state here and below, where it changed.
    void RefreshActiveInHierarchy();
    void RemoveComponent(Component* c);

    static inline std::uint64_t lifeVersion_ = 1;
    static inline std::uint64_t poseWrites_ = 0;
    // One count for every object, so that a stamp taken from one object never comes back.
    static inline std::uint64_t poseStamps_ = 0;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform2D local_;
    // What is worked out from the pose, kept until this pose, a parent's or the parentage
    // changes. stale_ says that nothing is kept here or below, so a change has nobody below to
    // tell; an object that is not stale has no stale parent.
    void PoseChanged();
    // The local pose means something else now: written, or (ParentChanged) under another parent.
    void FrameChanged();
    void ParentChanged();
    void DropKept();
    void Unstale() const;
    const Affine2D& WorkOutWorld() const;
    float WorkOutRotation() const;
    Vec2 WorkOutLossyScale() const;
    std::uint64_t localStamp_ = 0;
    std::uint64_t scaleStamp_ = 0;
    mutable std::uint64_t poseStamp_ = 0;
    mutable Affine2D localMatrix_;
    mutable Affine2D world_;
    mutable Affine2D worldInverse_;
    mutable float worldRotation_ = 0;
    mutable Vec2 lossyScale_;
    mutable bool localValid_ = false;
    mutable bool worldValid_ = false;
    mutable bool inverseValid_ = false;
    mutable bool rotationValid_ = false;
    mutable bool scaleValid_ = false;
    mutable bool stale_ = true;
};

inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace Engine
