// Damage: whatever hurts carries one — a melee weapon's damage body, every projectile, a
// flame, the arena's spikes. A hit takes the flat Amount from the Health on the touched
// object or its nearest ancestor that has one; nothing depends on speed, nothing checks
// whose damage it is (the collision layers decide who can touch whom).
//
// Rules:
// - A collision hurts once, when it starts; it may also push the touched body (bExplosion)
//   and remove this object afterwards (bDestroyAfterImpact: back to its pool, if pooled).
// - A trigger hurts on entry and then every TriggerStayDamagePeriod seconds while the touch
//   lasts, measured from the last damage to that collider; a collider never damaged on entry
//   is never damaged while staying. The table of last damage times is emptied whenever this
//   component is enabled or disabled, so a pooled shot or a re-lit flame starts afresh.
// - Callbacks arrive after the physics step, so a hit may destroy bodies and joints.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Collider2D;
struct Collision2D;
}  // namespace Engine

namespace Kordan {

class Health;

class Damage : public Engine::Component {
public:
    std::int32_t Amount = 10;
    bool bDestroyAfterImpact = false;
    bool bExplosion = false;
    float ExplosionForce = 500;  // N at full strength
    float ExplosionRadius = 1;   // m of full strength
    float TriggerStayDamagePeriod = 0.5f;
    // Collider id -> time since the scene was loaded of its last trigger damage.
    std::optional<std::map<std::int64_t, float>> TriggerStayElapsedTimeTable;
    // Pool tag of an effect spawned where this object is removed after impact.
    std::string SpawnOnDestroy;

    void ExplosionRoutine(const Engine::Collision2D& Collision);
    void HealthRoutine(const Engine::Collision2D& Collision);
    void DestroyRoutine();
    void SpawnOnDestroyRoutine();
    // Hurts HPComp and spawns "VFX_Hit" at the contact point; nothing for a missing health.
    void ApplyDamage(Health* HPComp, Engine::Vec2 ContactPoint);
    // The Health on the object or, failing that, its nearest ancestor with one.
    static Health* GetHealthComp(Engine::GameObject* Object);
    void ApplyTriggerDamage(Engine::Collider2D* Other);
    void UpdateTriggerStayTable(std::int64_t ObjectID);
    // Seconds since the last damage to that collider; -1 when it has none.
    float GetElapsedTimeFor(std::int64_t ObjectID) const;
    void CleartriggerTableTimes();

    void OnCollisionEnter2D(const Engine::Collision2D& Collision) override;
    void OnTriggerEnter2D(Engine::Collider2D* Other) override;
    void OnTriggerStay2D(Engine::Collider2D* Other) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Kordan
