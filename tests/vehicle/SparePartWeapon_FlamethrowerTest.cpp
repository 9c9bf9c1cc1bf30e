/*
 * Checks a flamethrower whose igniter switches a flame object on for a short time instead of
 * spawning shots. The damage stat passes from the part to the igniter and then to the flame's
 * Damage component when it is lit. The timing test follows one burn and a pause, the second lets
 * the flame touch an enemy, and the last drives the igniter by hand without a car.
 */
#include "vehicle/SparePartWeapon_Flamethrower.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;

class FlamethrowerTest : public TestSupport::VehicleFixture {
protected:
    // Box, pilot, flamethrower in a row on two wheels.
    Car* Flamer(Engine::Vec2 at) {
        auto record = Record({{EType::ARMOR, "BoxWood", {0, 1}},
                              {EType::PILOT, "PilotRookie", {1, 1}},
                              {EType::WEAPON, "FlamethrowerBasic", {2, 1}},
                              {EType::WHEEL, "WheelBasic", {0, 0}},
                              {EType::WHEEL, "WheelBasic", {1, 0}}});
        // Index 2 is the flamethrower in the record above.
        SetStat((*record->Parts)[2], "Stat", "Damage", 6);
        return AssembleAndPlay(record, 0, at);
    }
};

TEST_F(FlamethrowerTest, TheFlameIsLitAfterTheDelayWithTheDamageStatAndGoesOutByItself) {
    Car* car = Flamer({0, 0.6f});
    auto* f = PartOf<SparePartWeapon_Flamethrower>(car, 2, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DamageAmount, 6);
    auto* igniter = f->ToggleDamageComp.Get();
    ASSERT_NE(igniter, nullptr);
    EXPECT_EQ(igniter->DamageAmount, 6);
    EXPECT_TRUE(igniter->IsTicking());
    auto* flame = igniter->ToggleMe.Get();
    EXPECT_FALSE(flame->ActiveSelf());
    // Brackets the delay of one second: dark at 0.95 s, lit at 1.05 s, and out again by 1.85 s.
    Play(0.95f);
    EXPECT_FALSE(flame->ActiveSelf());
    Play(0.1f);
    EXPECT_TRUE(flame->ActiveSelf());
    EXPECT_EQ(flame->GetComponent<Damage>()->Amount, 6);
    Play(0.8f);
    EXPECT_FALSE(flame->ActiveSelf());
    // Paused: no more flames until the delay has passed again after resuming.
    car->ToggleSimulation(false);
    EXPECT_FALSE(igniter->IsTicking());
    Play(3);
    EXPECT_FALSE(flame->ActiveSelf());
    car->ToggleSimulation(true);
    // The second switch on finds the ticking already started; it has to report that rather than
    // start a second rhythm of flames.
    car->ToggleSimulation(true);
    EXPECT_TRUE(Logged(LogLevel::Error, "Coroutine is already running!"));
}

TEST_F(FlamethrowerTest, TheFlameBurnsTheOtherCarRepeatedlyWhileItTouches) {
    // The flame reaches from x = -0.5 to 1.5; the mirrored enemy's pilot stands at 0.8.
    Car* player = Flamer({-3, 0.6f});
    Car* enemy = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 1}},
                                         {EType::ARMOR, "BoxWood", {1, 1}},
                                         {EType::WHEEL, "WheelBasic", {0, 0}},
                                         {EType::WHEEL, "WheelBasic", {1, 0}}}),
                                 1, {0.8f, 0.6f}, true);
    // Both cars stop driving, so the distances worked out above hold while the flame burns.
    enemy->DirectionMF(0);
    player->DirectionMF(0);
    Health* target = enemy->GetPart(0, 1)->MyHealth.Get();
    // The flame comes on after about 1 s, which leaves 0.7 s for contact. At least two hits of 6
    // are expected, hence 12.
    Play(1.7f);
    // One flame: at entry and again every 0.25 s while it burns.
    EXPECT_LE(target->CurrentHealth, target->MaxHealth - 12);
    // Damage comes in whole hits, so the loss is a multiple of 6.
    EXPECT_EQ((target->MaxHealth - target->CurrentHealth) % 6, 0);
    for (auto* p : player->LiveParts()) EXPECT_EQ(p->MyHealth->CurrentHealth, p->MyHealth->MaxHealth);
}

TEST_F(FlamethrowerTest, AFlameWithoutDamageIsNotLit) {
    auto* holder = Engine::GameObject::Create("Igniter");
    auto* igniter = holder->AddComponent<ToggleDamage_Flamethrower>();
    auto* flame = Engine::GameObject::Create("Flame", holder);
    flame->SetActive(false);
    igniter->SpawnProjectile();  // no flame object: nothing
    igniter->ToggleMe = flame;
    // The flame is there now but carries no Damage, so it is refused with an error and stays dark.
    igniter->SpawnProjectile();
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to get Damage component!"));
    EXPECT_FALSE(flame->ActiveSelf());
    // BeginPlay() takes the damage and starts the ticking; EndPlay() stops it again.
    igniter->BeginPlay(9);
    EXPECT_EQ(igniter->DamageAmount, 9);
    EXPECT_TRUE(igniter->IsTicking());
    igniter->EndPlay();
    EXPECT_FALSE(igniter->IsTicking());
}

}  // namespace
