// Colliders: the shapes of the physics world. BoxCollider2D, CircleCollider2D and
// PolygonCollider2D derive from Collider2D.
//
// Rules of the model:
// - A collider's shapes sit on the nearest Rigidbody2D of its object or its parents, placed by
//   the transforms between them (offset, rotation, scale, mirroring). A collider with no body
//   above it is static and follows its own transform when code moves it.
// - A negative world scale mirrors the shapes. Concave polygons are split into convex pieces.
// - A trigger (SetTrigger(true)) reports overlaps and pushes nothing.
// - Two colliders touch when the layer matrix lets their objects' layers touch
//   (Physics2D::IgnoreLayerCollision), each one's contact mask holds the other's layer, the
//   pair is not ignored (Physics2D::IgnoreCollision), they sit on different bodies and no
//   joint between their bodies keeps them apart.
// - Shapes are remade when a shape setting, the collider's place on its body or its scale
//   changes; a changed object layer applies at the next step.
// - Friction 0.4, bounciness 0 and density 1 (kg/m²) are the defaults; density counts only
//   for a body with auto mass, and for how a fixed mass is spread.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

class b2Body;
class b2Fixture;

namespace Engine {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // The body the shapes sit on; null for a static collider with no body above it.
    Rigidbody2D* AttachedRigidbody() const;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool on);
    // Offset of the shape in the object's local space.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Density() const { return density_; }
    void SetDensity(float kgPerSquareMetre);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // Layers (bit i = layer i) this collider may touch, besides what the layer matrix allows.
    std::uint32_t ContactMask() const { return contactMask_; }
    void SetContactMask(std::uint32_t layers);
    // The object's layer, 0 to 31.
    int Layer() const;

    // Number of convex shapes in the world now (0 while not in the simulation).
    int ShapeCount() const { return static_cast<int>(fixtures_.size()); }
    bool InSimulation() const { return built_; }
    // World bounding box of the shapes; an empty Rect when there are none.
    Rect Bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // True while this and other overlap (triggers) or touch.
    bool IsTouching(const Collider2D* other) const;
    // Unique for the whole run; never reused.
    std::uint32_t Id() const { return id_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D();

    // The outline in the object's local space, offset included: a circle, or convex
    // counter-clockwise polygons of at most MaxPolygonVertices corners.
    struct LocalShape {
        bool circle = false;
        Vec2 center;
        float radius = 0;
        std::vector<std::vector<Vec2>> polygons;
    };
    static constexpr int MaxPolygonVertices = 8;
    virtual void GetLocalShape(LocalShape& out) const = 0;
    // Derived classes call this when their shape settings change.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class Physics2D;

    bool Live() const;
    Rigidbody2D* ResolveBody() const;
    void Build();
    void Teardown();
    void Rebuild();
    void Refilter();
    void RemixTouches(bool friction);
    void PreStep(bool settled, bool quiet);
    void OnBodyRemoved();
    void Forget();
    Affine2D ToBodySpace(const GameObject* bodyObject) const;
    bool BodySpaceKept(const GameObject* bodyObject) const;
    void RememberBodySpace();
    void CreateFixtures(b2Body* body, const Affine2D& toBody);
    void ForgetIgnoredPairs();

    Vec2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    bool trigger_ = false;
    std::uint32_t contactMask_ = 0xFFFFFFFFu;
    std::uint32_t id_;

    PhysicsWorld* world_ = nullptr;
    int registryIndex_ = -1;
    bool built_ = false;
    bool dirty_ = false;  // wants building at the next chance
    Rigidbody2D* attached_ = nullptr;
    b2Body* body_ = nullptr;     // attached_'s body, or ownBody_
    b2Body* ownBody_ = nullptr;  // the static body of a collider with no Rigidbody2D above it
    std::vector<b2Fixture*> fixtures_;
    Affine2D toBody_;                // object space to body space, when the shapes were made
    std::uint64_t toBodyStamp_ = 0;  // no pose it was worked out from is later; 0: compare
    Affine2D syncWorld_;             // world matrix of a static collider when its body was placed
    int layer_ = 0;
    std::vector<std::uint32_t> ignoredWith_;  // ids of colliders ignored with this one
};

class BoxCollider2D final : public Collider2D {
public:
    // Width and height, metres, in the object's local space (default 1 × 1).
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void GetLocalShape(LocalShape& out) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    // Radius, metres (default 0.5); under a non-uniform scale the larger axis decides.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void GetLocalShape(LocalShape& out) const override;

private:
    float radius_ = 0.5f;
};

class PolygonCollider2D final : public Collider2D {
public:
    // The outline in the object's local space (either winding, no self-crossings). Concave
    // outlines and ones with many corners are split into convex pieces. An outline that
    // encloses no area makes no shape and logs a warning.
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void GetLocalShape(LocalShape& out) const override;

private:
    std::vector<Vec2> points_;
    std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace Engine
