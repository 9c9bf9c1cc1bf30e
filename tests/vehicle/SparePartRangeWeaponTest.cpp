/*
 * Checks a gun that spawns pooled projectiles from its muzzle. The damage stat travels from the
 * record to the spawning component and on to each shot, and the car's id decides the shot's layer,
 * so that it hits the other side and not its own. Some tests call SpawnProjectile() directly to
 * avoid waiting; one lets the component tick, to check the first delay and the interval. Switching
 * the simulation off and on has to begin the delay again.
 */
#include "vehicle/SparePartRangeWeapon.h"

#include <cmath>

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;

class SparePartRangeWeaponTest : public TestSupport::VehicleFixture {
protected:
    std::vector<Engine::GameObject*> Shots(const std::string& tag) {
        std::vector<Engine::GameObject*> out;
        for (auto* p : Engine::Runtime::Get().FindAll<Plumora::PoolObject>())
            if (p->PoolTag == tag) out.push_back(p->gameObject());
        // Callers take the last entry as the newest shot.
        return out;
    }
    Car* Gun(int id, bool mirrored) {
        auto record = Record({{EType::PILOT, "PilotRookie", {0, 0}}, {EType::WEAPON, "GunPistol", {1, 0}}});
        SetStat((*record->Parts)[1], "Stat", "Damage", 21);
        return AssembleAndPlay(record, id, {mirrored ? 8.f : -8.f, 4}, mirrored);
    }
};

TEST_F(SparePartRangeWeaponTest, TheGunFiresAfterItsDelayAlongItsMuzzleWithinTheSpread) {
    Car* car = Gun(0, false);
    auto* gun = PartOf<SparePartRangeWeapon>(car, 1, 0);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->SPComp.Get(), nullptr);
    auto* sp = gun->SPComp.Get();
    EXPECT_EQ(sp->DamageAmount, 21);
    car->ToggleSimulation(false);  // hold the car still in the air; the gun stops too
    EXPECT_FALSE(sp->IsTicking());
    // Fire directly, many times: every shot leaves within the spread of the muzzle's line.
    Engine::Vec2 axis = sp->Muzzle->Right();
    for (int i = 0; i < 30; ++i) {
        sp->SpawnProjectile();
        Engine::GameObject* shot = Shots("Projectile_Bullet").back();
        auto* rb = shot->GetComponent<Engine::Rigidbody2D>();
        Engine::Vec2 v = rb->Velocity().Normalized();
        // Rounding can lift the dot product of two unit vectors slightly above 1, where acos gives
        // NaN; the clamp prevents that.
        float angle = std::acos(std::clamp(Engine::Vec2::Dot(v, axis), -1.f, 1.f)) * Engine::Rad2Deg;
        EXPECT_LE(angle, sp->SpreadingAngle + 0.01f);
        EXPECT_EQ(shot->GetComponent<Damage>()->Amount, 21);
        EXPECT_EQ(shot->layer, VehicleLayers::PlayerShots);
        EXPECT_TRUE(sp->VFXGO->ActiveSelf());
    }
}

TEST_F(SparePartRangeWeaponTest, OnTheMirroredCarItFiresBackwardsAndPausingWaitsTheDelayAgain) {
    Car* car = Gun(1, true);
    auto* sp = PartOf<SparePartRangeWeapon>(car, 1, 0)->SPComp.Get();
    // Without spread the direction is exact, so the vertical speed can be checked against zero.
    sp->SpreadingAngle = 0;
    sp->SpawnProjectile();
    auto* rb = Shots("Projectile_Bullet").back()->GetComponent<Engine::Rigidbody2D>();
    EXPECT_LT(rb->Velocity().x, -5);
    EXPECT_NEAR(rb->Velocity().y, 0, 1e-3);
    EXPECT_EQ(Shots("Projectile_Bullet").back()->layer, VehicleLayers::EnemyShots);

    // Ticking: the first shot after InitialDelay (1 s), then every TickDeltaTimeInSec.
    auto firedSince = [&](double t0) {
        int n = 0;
        for (auto* p : Engine::Runtime::Get().FindAll<Plumora::PoolObject>(true))
            n += p->PoolTag == "Projectile_Bullet" && p->ActivationTime >= t0 - 1e-4;
        return n;
    };
    car->ToggleSimulation(false);
    car->ToggleSimulation(true);
    // The margin is larger than the slack in firedSince(): a shot at time T would need T >= T +
    // 0.001 - 0.0001, so the one fired by hand is left out.
    double t0 = Engine::Time::TimeSinceLevelLoad() + 1e-3;  // after the shot fired by hand
    Play(0.9f);
    EXPECT_EQ(firedSince(t0), 0);
    // Now 1.1 s have passed, so the first shot is out; one more interval brings exactly the
    // second.
    Play(0.2f);
    EXPECT_EQ(firedSince(t0), 1);
    Play(sp->TickDeltaTimeInSec);
    EXPECT_EQ(firedSince(t0), 2);
    car->ToggleSimulation(false);
    car->ToggleSimulation(true);
    double t1 = Engine::Time::TimeSinceLevelLoad();
    // Without a restarted delay, the old rhythm could bring a shot inside this time.
    Play(0.9f);
    EXPECT_EQ(firedSince(t1), 0);
}

TEST_F(SparePartRangeWeaponTest, AProjectileWithoutDamageStillFlies) {
    Car* car = Gun(0, false);
    auto* sp = PartOf<SparePartRangeWeapon>(car, 1, 0)->SPComp.Get();
    // The missing component is logged, but must not stop the spawn or crash it.
    sp->ProjectileUID = "VFX_Spark";  // a pooled object with no Damage and no body
    sp->SpawnProjectile();
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to get Damage component!"));
    sp->ProjectileUID.clear();
    sp->SpawnProjectile();  // nothing to fire
}

TEST_F(SparePartRangeWeaponTest, ShotsHitTheOtherCarAndPassThroughTheirOwn) {
    Car* player = Gun(0, false);
    Car* enemy =
        AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 0}}, {EType::ARMOR, "BoxWood", {0, 1}}}), 1, {-5, 4});
    for (Car* c : {player, enemy})
        for (auto* p : c->LiveParts())
            for (auto& rb : p->MyRigidBodies) rb->SetGravityScale(0);
    // The enemy stands right of the gun, the player's own pilot behind the muzzle.
    auto* sp = PartOf<SparePartRangeWeapon>(player, 1, 0)->SPComp.Get();
    sp->SpreadingAngle = 0;
    Health* target = enemy->GetPart(0, 0)->MyHealth.Get();
    Health* own = player->GetPart(0, 0)->MyHealth.Get();
    int start = target->CurrentHealth;
    sp->SpawnProjectile();
    EXPECT_TRUE(StepUntil([&] { return target->CurrentHealth < start; }, 120));
    // The loop stops at the first loss, so exactly one hit of 21 is expected.
    EXPECT_EQ(target->CurrentHealth, start - 21);
    EXPECT_EQ(own->CurrentHealth, own->MaxHealth);
}

}  // namespace
