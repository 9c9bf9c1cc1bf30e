/*
 * Follows the health value from its start through damage and healing to the death of a part, with
 * the change event counted along the way. Hits are made by passing a Damage component straight to
 * OnDamage, so no physics contact is needed.
 */
#include "vehicle/Health.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class HealthTest : public TestSupport::VehicleFixture {};

TEST_F(HealthTest, StartsFullAndBeginPlaySetsBothValues) {
    auto* h = Engine::GameObject::Create("H")->AddComponent<Health>();
    EXPECT_EQ(h->MaxHealth, 100);
    EXPECT_EQ(h->CurrentHealth, 100);
    int raised = 0;
    // Adds one only if the event hands over this very Health, so the count checks the argument as
    // well.
    h->EventOnHealthChange.Add([&](Health* x) { raised += x == h; });
    h->BeginPlay(40);
    EXPECT_EQ(h->MaxHealth, 40);
    EXPECT_EQ(h->CurrentHealth, 40);
    EXPECT_EQ(raised, 1);
    h->DeltaHealth(75);  // not held under the maximum
    EXPECT_EQ(h->CurrentHealth, 115);
    EXPECT_EQ(raised, 2);
}

TEST_F(HealthTest, APartWithTwentyFiveHealthDiesOnTheThirdHitOfTenAndAFourthChangesNothing) {
    auto record = Record({{EType::PILOT, "PilotRookie", {0, 1}}, {EType::ARMOR, "BoxWood", {1, 1}}});
    SetStat((*record->Parts)[1], "Stat", "Health", 25);
    Car* car = AssembleAndPlay(record, 0);
    auto* box = car->GetPart(1, 1);
    Health* h = box->MyHealth.Get();
    auto* hit = Engine::GameObject::Create("Hit")->AddComponent<Damage>();
    int changes = 0;
    h->EventOnHealthChange.Add([&](Health*) { ++changes; });
    h->OnDamage(hit);
    h->OnDamage(hit);
    // The untouched Amount takes 10 each time: 25, 15, 5 and then -5, which is not held at zero.
    EXPECT_EQ(h->CurrentHealth, 5);
    EXPECT_FALSE(box->gameObject()->IsDestroyed());
    h->OnDamage(hit);
    EXPECT_EQ(h->CurrentHealth, -5);
    EXPECT_TRUE(box->gameObject()->IsDestroyed());
    // Once dead, neither damage nor healing counts: the value stays at -5 and the event has been
    // raised three times, once for each hit that counted.
    h->OnDamage(hit);
    h->DeltaHealth(50);
    EXPECT_EQ(h->CurrentHealth, -5);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(car->CurrentMaxPartsAmount.x, 1);
    // A hit without a source must be tolerated.
    h->OnDamage(nullptr);
}

TEST_F(HealthTest, EveryHitFlashesEvenAtZero) {
    Car* car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 0}}}), 0);
    auto* pilot = car->GetPart(0, 0);
    Health* h = pilot->MyHealth.Get();
    ASSERT_NE(h->FlashHitComp.Get(), nullptr);
    auto* hit = Engine::GameObject::Create("Hit")->AddComponent<Damage>();
    // With no health to lose, the flash can only come from the hit itself.
    hit->Amount = 0;
    h->OnDamage(hit);
    EXPECT_TRUE(h->FlashHitComp->IsFlashing());
}

}  // namespace
