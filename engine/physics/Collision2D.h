// What the collision callbacks (Component::OnCollisionEnter2D / Stay / Exit) receive.
//
// A Collision2D is seen from the receiving side and keeps the names these callbacks have always
// had: `collider`, `rigidbody` and `gameObject` are the OTHER side; `otherCollider` and
// `otherRigidbody` are the receiver's own. Callbacks run after the physics step, so they may
// change or destroy anything, bodies and joints included. The pointers are valid when the
// callback starts; an exit whose other side was destroyed has `collider`, `rigidbody` and
// `gameObject` null. Exits carry no contact points.
#pragma once
#include <array>

#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;               // world position, metres
    Vec2 normal;              // unit, from the other collider towards the receiver
    float separation = 0;     // metres; negative while the shapes overlap
    float normalImpulse = 0;  // N·s the solver applied along the normal in that step
    float tangentImpulse = 0;
};

struct Collision2D {
    static constexpr int MaxContacts = 2;

    Collider2D* collider = nullptr;         // the other collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body; null for a body-less collider
    GameObject* gameObject = nullptr;       // the other collider's object
    Collider2D* otherCollider = nullptr;    // the receiver's collider
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body
    // Velocity of the other side minus the receiver's, at the first contact point, m/s. For an
    // enter it is the velocity of the impact, taken before the solver separated the two.
    Vec2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, MaxContacts> contacts{};

    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace Engine
