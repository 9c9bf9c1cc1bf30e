/*
 * Checks weapons that hurt by touch. The first test takes several weapon prefabs through the same
 * steps: the damage stat has to reach the Damage component, and the weapon's body has to follow
 * the car's simulation switch. The second drives two cars at each other and tracks the health lost
 * by each part until the enemy is hurt.
 */
#include "vehicle/SparePartWeapon.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;

class SparePartWeaponTest : public TestSupport::VehicleFixture {
protected:
    // A pilot with a weapon on its right and a wheel under it.
    CarPtr Armed(const char* weapon) {
        return Record({{EType::PILOT, "PilotRookie", {0, 1}},
                       {EType::WEAPON, weapon, {1, 1}},
                       {EType::WHEEL, "WheelBasic", {0, 0}}});
    }
};

TEST_F(SparePartWeaponTest, TheDamageStatArmsTheWeaponAndItsBodyFollowsTheSimulation) {
    for (const char* uid : {"BladeShort", "SawSmall", "HammerPendulum", "RamHydraulic", "DrillBasic"}) {
        SCOPED_TRACE(uid);
        auto record = Armed(uid);
        // The stat is written before assembly, since the weapon takes its damage from the record
        // when it begins to play.
        SetStat((*record->Parts)[1], "Stat", "Damage", 33);
        Car* car = AssembleAndPlay(record, 0, {0, 1});
        auto* w = PartOf<SparePartWeapon>(car, 1, 1);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->DComp.Get(), nullptr);
        EXPECT_EQ(w->DComp->Amount, 33);
        ASSERT_NE(w->WeaponRB.Get(), nullptr);
        EXPECT_TRUE(w->WeaponRB->Simulated());
        car->ToggleSimulation(false);
        EXPECT_FALSE(w->WeaponRB->Simulated());
        // Removed at once, because the next round builds its car in the same place.
        Engine::GameObject::DestroyImmediate(car->gameObject());
    }
}

TEST_F(SparePartWeaponTest, ABladeHurtsTheOtherCarAndNeverItsOwn) {
    Car* player = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 1}},
                                          {EType::ARMOR, "BoxWood", {1, 1}},
                                          {EType::WEAPON, "BladeLong", {2, 1}},
                                          {EType::WHEEL, "WheelBasic", {0, 0}},
                                          {EType::WHEEL, "WheelBasic", {1, 0}}}),
                                  0, {-4, 0.6f});
    Car* enemy = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {1, 1}},
                                         {EType::ARMOR, "BoxWood", {0, 1}},
                                         {EType::WHEEL, "WheelBasic", {0, 0}},
                                         {EType::WHEEL, "WheelBasic", {1, 0}}}),
                                 1, {4, 0.6f}, true);
    // Holds each part's total loss, not its last hit. The handlers refer to it, so it has to
    // outlive the stepping below.
    std::map<SparePartBase*, int> lost;
    for (Car* c : {player, enemy})
        for (auto* p : c->LiveParts())
            p->MyHealth->EventOnHealthChange.Add([&lost, p](Health* h) { lost[p] = h->MaxHealth - h->CurrentHealth; });
    // Every part gets an entry of zero, so a part that was never hit reads as unhurt.
    for (Car* c : {player, enemy})
        for (auto* p : c->LiveParts()) lost[p] = 0;
    EXPECT_TRUE(StepUntil(
        [&] {
            // The live parts are asked for again at each step, as some may have died since.
            for (auto* p : enemy->LiveParts())
                if (lost[p] > 0) return true;
            return false;
        },
        600));
    for (auto* p : player->LiveParts()) EXPECT_EQ(lost[p], 0) << p->MyPart->UID;
    int hurt = 0;
    for (auto* p : enemy->LiveParts()) hurt += lost[p];
    // With 16 damage a hit, two hits cost 32; a remainder would mean damage from some other
    // source.
    EXPECT_EQ(hurt % 16, 0);  // whole hits of the blade's damage
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
