/*
 * Runs Damage against live physics: solid contacts, triggers, explosions, a pooled projectile and
 * the death of a vehicle part in mid-simulation. A test builds its bodies with Target or by hand
 * and sets the fields of Damage. It then either steps the game so that the engine reports the
 * touch, or calls a Damage method directly. Results are read from Health, body velocities, pooled
 * effect objects and the joint count. A new body needs a step before a force on it can be
 * measured.
 */
#include "vehicle/Damage.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::GameObject;
using Engine::LogLevel;

class DamageTest : public TestSupport::VehicleFixture {
protected:
    // A body with a box collider and, optionally, a Health of 100.
    GameObject* Target(Engine::Vec2 at, bool withHealth,
                       Engine::RigidbodyType2D type = Engine::RigidbodyType2D::Kinematic) {
        auto* g = GameObject::Create("Target");
        g->SetPosition(at);
        // Kinematic by default, so neither gravity nor the blow moves the target while its health
        // is watched.
        g->AddComponent<Engine::Rigidbody2D>()->SetBodyType(type);
        g->AddComponent<Engine::BoxCollider2D>();
        if (withHealth) g->AddComponent<Health>();
        return g;
    }
    // Counts by pool tag, so other pooled effects, such as VFX_Spark, do not add to the number.
    int ActiveHits() {
        int n = 0;
        for (auto* p : Engine::Runtime::Get().FindAll<Plumora::PoolObject>())
            if (p->PoolTag == Constants::PoolTags::VFX_Hit) ++n;
        return n;
    }
};

TEST_F(DamageTest, ACollisionHurtsOnceAndShowsTheHitWhereTheyTouch) {
    GameObject* target = Target({0, 3}, true);
    Health* h = target->GetComponent<Health>();
    auto* rock = GameObject::Create("Rock");
    rock->SetPosition({0, 5});
    rock->AddComponent<Engine::Rigidbody2D>();
    rock->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* d = rock->AddComponent<Damage>();
    d->Amount = 7;
    // Stops at the first step that shows a loss, so the 93 below means one hit of 7 and not
    // several added up.
    EXPECT_TRUE(StepUntil([&] { return h->CurrentHealth < 100; }, 120));
    EXPECT_EQ(h->CurrentHealth, 93);
    ASSERT_EQ(ActiveHits(), 1);
    Play(0.2f);  // resting on it is no new hit
    EXPECT_EQ(h->CurrentHealth, 93);
    EXPECT_EQ(rock->GetComponent<Damage>(), d);
}

TEST_F(DamageTest, HealthIsFoundOnTheTouchedObjectOrItsNearestAncestor) {
    auto* top = GameObject::Create("Top");
    auto* topHealth = top->AddComponent<Health>();
    auto* mid = GameObject::Create("Mid", top);
    auto* midHealth = mid->AddComponent<Health>();
    auto* leaf = GameObject::Create("Leaf", mid);
    // The search starts at the object itself and climbs, so Leaf gets the Health of Mid although
    // Top has one too.
    EXPECT_EQ(Damage::GetHealthComp(leaf), midHealth);
    EXPECT_EQ(Damage::GetHealthComp(mid), midHealth);
    EXPECT_EQ(Damage::GetHealthComp(top), topHealth);
    EXPECT_EQ(Damage::GetHealthComp(nullptr), nullptr);
    EXPECT_EQ(Damage::GetHealthComp(GameObject::Create("Alone")), nullptr);
}

TEST_F(DamageTest, ExplosionsPushTheTouchedBodyFullyWithinTheRadiusAndLessBeyond) {
    auto* bomb = GameObject::Create("Bomb");
    bomb->SetPosition({0, 5});
    auto* d = bomb->AddComponent<Damage>();
    d->bExplosion = true;
    d->ExplosionForce = 500;
    d->ExplosionRadius = 1;
    struct Case {
        float distance;
        float share;
    };
    // The share is ExplosionRadius / distance, held at 1. With radius 1, distance 2 gives 0.5 and
    // distance 4 gives 0.25, while 0.5 would give 2 and is cut to 1.
    for (Case c : {Case{2, 0.5f}, Case{0.5f, 1}, Case{4, 0.25f}}) {
        SCOPED_TRACE(c.distance);
        GameObject* t = Target({c.distance, 5}, false, Engine::RigidbodyType2D::Dynamic);
        auto* rb = t->GetComponent<Engine::Rigidbody2D>();
        // Without gravity the explosion is the only thing that changes the velocity, which the
        // check on y relies on.
        rb->SetGravityScale(0);
        rb->SetMass(2);
        Step();  // into the world
        Engine::Collision2D hit;
        hit.gameObject = t;
        d->ExplosionRoutine(hit);
        // Simulating directly applies the force for exactly one fixed step, as the expected value
        // assumes. At distance 2 that is 500 * 0.5 / 2 = 125 times the step length.
        Engine::PhysicsSystem::Instance().Simulate(Engine::Time::FixedDeltaTime);
        // One step of the force: dv = F / m * dt, away from the bomb.
        EXPECT_NEAR(rb->Velocity().x, 500 * c.share / 2 * Engine::Time::FixedDeltaTime, 1e-3);
        EXPECT_NEAR(rb->Velocity().y, 0, 1e-4);
        // Removed at once, so that it cannot touch the next target, which is placed on the same
        // row.
        GameObject::DestroyImmediate(t);
    }
    // A body exactly at the bomb is not pushed; an object without a body is ignored.
    GameObject* t = Target({0, 5}, false, Engine::RigidbodyType2D::Dynamic);
    t->GetComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
    Step();
    Engine::Collision2D hit;
    hit.gameObject = t;
    // At distance zero there is no direction to push in and the share would divide by zero, so the
    // velocity has to stay zero and not turn into NaN.
    d->ExplosionRoutine(hit);
    Engine::PhysicsSystem::Instance().Simulate(Engine::Time::FixedDeltaTime);
    EXPECT_EQ(t->GetComponent<Engine::Rigidbody2D>()->Velocity(), Engine::Vec2{});
    hit.gameObject = GameObject::Create("NoBody");
    // Nothing is left to measure here; getting through the call without a body is the check.
    d->ExplosionRoutine(hit);
}

TEST_F(DamageTest, AProjectileGoesBackToItsPoolAfterImpactWithItsDestroyEffect) {
    GameObject* wall = Target({3, 1}, false);  // no health: no damage, no hit effect
    (void)wall;
    auto* shot = Plumora::TheObjectPool::Get("Projectile_BulletHeavy", {0, 1}, 0, true);
    ASSERT_NE(shot, nullptr);
    auto* rb = shot->GetComponent<Engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->AddForce({3, 0}, Engine::ForceMode2D::Impulse);
    // Going back to the pool shows as the object turning inactive, so ActiveSelf is the signal to
    // wait for.
    EXPECT_TRUE(StepUntil([&] { return !shot->ActiveSelf(); }, 120));
    EXPECT_FALSE(shot->IsDestroyed());  // pooled, not destroyed
    EXPECT_EQ(ActiveHits(), 0);
    bool spark = false;
    // The spark is told from the hit effect by its tag: the first must appear even though the wall
    // has no Health, the second must not.
    for (auto* p : Engine::Runtime::Get().FindAll<Plumora::PoolObject>()) spark = spark || p->PoolTag == "VFX_Spark";
    EXPECT_TRUE(spark);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(DamageTest, TriggersHurtOnEntryThenEveryPeriodFromTheLastDamage) {
    // The touched body must be dynamic for the physics to report the touch.
    GameObject* target = Target({0, 2}, true, Engine::RigidbodyType2D::Dynamic);
    target->GetComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
    Health* h = target->GetComponent<Health>();
    auto* flame = GameObject::Create("Flame");
    // Starts ten units away, so that the later move, and not the creation of the flame, counts as
    // the entry.
    flame->SetPosition({10, 2});
    flame->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto* box = flame->AddComponent<Engine::BoxCollider2D>();
    box->SetTrigger(true);
    auto* d = flame->AddComponent<Damage>();
    d->Amount = 1;
    Step();
    // Enter: one damage at once.
    flame->SetPosition({0, 2});
    StepUntil([&] { return h->CurrentHealth < 100; }, 10);
    double entered = Engine::Time::TimeSinceLevelLoad();
    EXPECT_EQ(h->CurrentHealth, 99);
    // The time since the last damage is kept under the id of the touched collider, and -1 means
    // that there is no entry, so zero or more proves one.
    EXPECT_GE(d->GetElapsedTimeFor(target->GetComponent<Engine::Collider2D>()->Id()), 0);
    StepUntil([&] { return h->CurrentHealth < 99; }, 60);
    // Damage falls on whole steps, so the half second can only be met within a small tolerance.
    EXPECT_NEAR(Engine::Time::TimeSinceLevelLoad() - entered, 0.5, 0.04);
    // Two more periods fit into this second: 98 becomes 97 and then 96.
    Play(1.0f);
    EXPECT_EQ(h->CurrentHealth, 96);  // 0.5 s apart
    // Leaving and coming back hurts again at once.
    flame->SetPosition({10, 2});
    // Leaving and returning take 0.15 s together, less than the 0.5 s period, so the loss below
    // must come from a new entry and not from the old timer running out.
    Play(0.1f);
    int before = h->CurrentHealth;
    flame->SetPosition({0, 2});
    Play(0.05f);
    EXPECT_EQ(h->CurrentHealth, before - 1);
    // Disabling empties the table.
    d->SetEnabled(false);
    EXPECT_EQ(d->GetElapsedTimeFor(target->GetComponent<Engine::Collider2D>()->Id()), -1);
    d->SetEnabled(true);
}

TEST_F(DamageTest, AColliderWithoutHealthIsNeverRecorded) {
    GameObject* target = Target({0, 2}, false);
    auto* d = GameObject::Create("D")->AddComponent<Damage>();
    d->ApplyTriggerDamage(target->GetComponent<Engine::Collider2D>());
    // The table is optional, and a collider without Health must not even bring it into being.
    EXPECT_FALSE(d->TriggerStayElapsedTimeTable.has_value());
    // Asking for an unknown id has to work while there is no table at all.
    EXPECT_EQ(d->GetElapsedTimeFor(12345), -1);
    d->ApplyDamage(nullptr, {0, 0});
    EXPECT_EQ(ActiveHits(), 0);
}

TEST_F(DamageTest, AHitThatKillsAPartInsideACallbackLeavesNoJointOnItsBodies) {
    // Three boxes in a row on the pilot; the middle one has 1 health.
    auto record = Record({{EType::PILOT, "PilotRookie", {1, 0}},
                          {EType::ARMOR, "BoxWood", {0, 1}},
                          {EType::ARMOR, "BoxWood", {1, 1}},
                          {EType::ARMOR, "BoxWood", {2, 1}}});
    // Parts keeps the order of the list above, so index 2 is the middle box at {1, 1}.
    SetStat((*record->Parts)[2], "Stat", "Health", 1);
    Car* car = AssembleAndPlay(record, 0, {0, 0.5f});
    auto* victim = car->GetPart(1, 1);
    auto* left = car->GetPart(0, 1);
    auto* right = car->GetPart(2, 1);
    auto* pilot = car->GetPart(1, 0);
    // A Ref tests false once its object is gone, so it can still be asked after the death, when
    // the plain victim pointer must no longer be used.
    Engine::Ref<SparePartBase> dead(victim);
    // Copied now, because the part's own list of bodies goes away with the part.
    std::vector<Engine::Ref<Engine::Rigidbody2D>> bodies(victim->MyRigidBodies.begin(), victim->MyRigidBodies.end());
    Play(0.2f);
    int before = PhysicsJoints();
    // A damage body on the other car's layer comes down on it, fast.
    auto* blade = GameObject::Create("Blade");
    blade->layer = VehicleLayers::EnemyCar;
    blade->SetPosition({1, 8});
    auto* rb = blade->AddComponent<Engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({0, -40});
    // At 40 units per second the blade covers its own height of 0.4 in 0.01 s, so without
    // continuous detection a step could carry it past the box.
    rb->SetCollisionDetection(Engine::CollisionDetectionMode2D::Continuous);
    blade->AddComponent<Engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    // Any amount of at least 1 kills the middle box, whose health was set to 1.
    blade->AddComponent<Damage>()->Amount = 5;
    // Big frames: several physics steps each, so the death falls between two steps.
    for (int i = 0; i < 20 && dead; ++i) Step(1, 0.1);
    EXPECT_FALSE(dead);
    for (auto& b : bodies) EXPECT_FALSE(b);
    // One more frame after the death, so that the joints are counted once the removal is complete.
    Step(1, 0.1);
    EXPECT_EQ(PhysicsJoints(), before - 6);  // two welds with each of its three neighbours
    for (auto* n : {left, right, pilot}) {
        EXPECT_TRUE(n->gameObject()->GetComponents<Engine::FixedJoint2D>().empty());
        // A missing neighbour list and an empty one both count as having no neighbours.
        EXPECT_FALSE(n->Connections->Neighbors && !n->Connections->Neighbors->empty());
    }
    // Four parts less the dead one.
    EXPECT_EQ(car->CurrentMaxPartsAmount.x, 3);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
