/*
 * Deals damage on contact and can also push the other body, spawn an object and remove itself. A
 * collision runs the push, the damage and the removal in that order. A trigger damages on entry
 * and again while the overlap lasts, paced by a table of last hit times per collider, which is
 * emptied when the component is enabled or disabled. Both paths meet in ApplyDamage.
 */
#include "vehicle/Damage.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "services/PoolExtensionMethods.h"
#include "services/TheObjectPool.h"
#include "vehicle/Health.h"
#include "vehicle/VehicleConstants.h"

namespace Kordan {

namespace {
float SceneTime() { return static_cast<float>(Engine::Time::TimeSinceLevelLoad()); }
}  // namespace

void Damage::OnCollisionEnter2D(const Engine::Collision2D& Collision) {
    // Handling the hit may destroy this object, so the reference is tested before a member is read
    // again.
    Engine::Ref<Damage> self(this);
    if (bExplosion) ExplosionRoutine(Collision);
    HealthRoutine(Collision);
    if (self && bDestroyAfterImpact) DestroyRoutine();
}

void Damage::ExplosionRoutine(const Engine::Collision2D& Collision) {
    if (!Collision.gameObject) return;
    auto* body = Collision.gameObject->GetComponent<Engine::Rigidbody2D>();
    if (!body) return;
    Engine::Vec2 d = body->Position() - gameObject()->Position();
    float dist = d.Length();
    Engine::Vec2 force;
    // The force is full up to ExplosionRadius and then falls as radius / distance: radius 2 at
    // distance 4 gives half. When the centres coincide there is no direction, and the force stays
    // zero.
    if (dist > 1e-5f) force = d / dist * (ExplosionForce * Engine::Clamp01(ExplosionRadius / dist));
    body->AddForce(force, Engine::ForceMode2D::Force);
}

void Damage::HealthRoutine(const Engine::Collision2D& Collision) {
    Health* h = GetHealthComp(Collision.gameObject);
    Engine::Vec2 point = Collision.contactCount > 0 ? Collision.GetContact(0).point
                         : Collision.gameObject     ? Collision.gameObject->Position()
                                                    : gameObject()->Position();
    ApplyDamage(h, point);
}

Health* Damage::GetHealthComp(Engine::GameObject* Object) {
    if (!Object) return nullptr;
    // The collider that was hit may sit on a child of the object that owns the Health.
    return Object->GetComponentInParent<Health>();
}

void Damage::ApplyDamage(Health* HPComp, Engine::Vec2 ContactPoint) {
    if (!HPComp) return;
    HPComp->OnDamage(this);
    Plumora::TheObjectPool::Get(Constants::PoolTags::VFX_Hit, ContactPoint, 0, true);
}

void Damage::DestroyRoutine() {
    SpawnOnDestroyRoutine();
    Plumora::ExtensionMethods::CustomDestroy(gameObject());
}

void Damage::SpawnOnDestroyRoutine() {
    if (!SpawnOnDestroy.empty()) Plumora::TheObjectPool::Get(SpawnOnDestroy, gameObject()->Position(), 0, true);
}

void Damage::OnTriggerEnter2D(Engine::Collider2D* Other) { ApplyTriggerDamage(Other); }

void Damage::OnTriggerStay2D(Engine::Collider2D* Other) {
    if (!Other) return;
    // A collider hit at 3.0 with a period of 0.5 is hit again from 3.5 on. One without an entry
    // yields -1, which stays below any period of zero or more.
    if (GetElapsedTimeFor(Other->Id()) >= TriggerStayDamagePeriod) ApplyTriggerDamage(Other);
}

void Damage::ApplyTriggerDamage(Engine::Collider2D* Other) {
    if (!Other) return;
    Health* h = GetHealthComp(Other->gameObject());
    if (!h) return;
    // The id is read first because the damage may destroy the collider's object.
    std::int64_t id = Other->Id();
    ApplyDamage(h, Other->gameObject()->Position());
    UpdateTriggerStayTable(id);
}

void Damage::UpdateTriggerStayTable(std::int64_t ObjectID) {
    if (!TriggerStayElapsedTimeTable) TriggerStayElapsedTimeTable.emplace();
    (*TriggerStayElapsedTimeTable)[ObjectID] = SceneTime();
}

float Damage::GetElapsedTimeFor(std::int64_t ObjectID) const {
    if (!TriggerStayElapsedTimeTable) return -1;
    auto it = TriggerStayElapsedTimeTable->find(ObjectID);
    if (it == TriggerStayElapsedTimeTable->end()) return -1;
    return SceneTime() - it->second;
}

void Damage::CleartriggerTableTimes() {
    if (TriggerStayElapsedTimeTable) TriggerStayElapsedTimeTable->clear();
}

void Damage::OnEnable() { CleartriggerTableTimes(); }
void Damage::OnDisable() { CleartriggerTableTimes(); }

}  // namespace Kordan
