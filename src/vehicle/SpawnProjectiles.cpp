/*
 * Takes a shot from the pool, sets its layer and damage, clears its old motion and launches it
 * with an impulse. BeginPlay stores the damage and starts the ticking that fires; EndPlay stops
 * it.
 */
#include "vehicle/SpawnProjectiles.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "services/TheObjectPool.h"
#include "vehicle/Damage.h"
#include "vehicle/VehicleLayers.h"

namespace Kordan {

void SpawnProjectiles::SpawnProjectile() {
    if (ProjectileUID.empty()) return;
    Engine::GameObject* muzzle = Muzzle ? Muzzle.Get() : gameObject();
    Engine::GameObject* shot = Plumora::TheObjectPool::Get(ProjectileUID, muzzle->Position(), 0, true);
    if (!shot) return;
    // Set on every shot, because the pool is asked by tag alone and knows nothing of the firing
    // car.
    VehicleLayers::SetLayerRecursively(shot, VehicleLayers::ShotLayerFor(gameObject()->layer));
    // A shot without Damage is logged but still launched.
    if (auto* d = shot->GetComponent<Damage>())
        d->Amount = DamageAmount;
    else
        Engine::Log::Error("Unable to get Damage component!", gameObject());
    auto* rb = shot->GetComponent<Engine::Rigidbody2D>();
    if (!rb) return;
    // The scale's size counts as well as its sign: -1 turns the shot round, while 2 would double
    // the impulse.
    Engine::Vec2 dir = muzzle->Right() * gameObject()->LossyScale().x;
    dir = Engine::RotateDeg(dir, Engine::Random::Range(-SpreadingAngle, SpreadingAngle));
    // A pooled shot keeps the speed of its last flight; every shot leaves from rest.
    rb->SetVelocity({});
    rb->SetAngularVelocity(0);
    // An impulse changes speed by its size over the mass: 10 N·s on a 2 kg shot gives 5 m/s.
    rb->AddForce(dir * Force, Engine::ForceMode2D::Impulse);
    if (auto* vfx = VFXGO.Get()) vfx->SetActive(true);
}

void SpawnProjectiles::BeginPlay(int ProjectileDamage) {
    DamageAmount = ProjectileDamage;
    ToggleTickCoroutine(true, InitialDelay);
}

void SpawnProjectiles::EndPlay() { ToggleTickCoroutine(false); }

}  // namespace Kordan
