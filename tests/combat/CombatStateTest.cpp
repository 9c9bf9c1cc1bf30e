/*
 * Checks that CombatState hands cars back by the order they were added, and gives null for an
 * index outside the list or a car already destroyed.
 */
#include "combat/CombatState.h"

#include "support/EngineFixture.h"
#include "vehicle/Car.h"

using namespace Engine;
using Kordan::Car;
using Kordan::CombatState;

namespace {

class CombatStateTest : public TestSupport::EngineFixture {
protected:
    static Car* MakeCar(const char* name) { return GameObject::Create(name)->AddComponent<Car>(); }
};

TEST_F(CombatStateTest, CarsKeepTheirLoadingOrderAndASecondAdditionIsRefused) {
    CombatState s;
    Car* player = MakeCar("Player");
    Car* enemy = MakeCar("Enemy");
    s.AddCar(player);
    s.AddCar(enemy);
    s.AddCar(player);
    s.AddCar(nullptr);
    EXPECT_EQ(s.Cars.size(), 2u);
    EXPECT_EQ(s.GetCar(0), player);
    EXPECT_EQ(s.GetCar(1), enemy);
    EXPECT_EQ(s.GetCar(2), nullptr);
    EXPECT_EQ(s.GetCar(-1), nullptr);
    // One error for four additions: the repeated player logs it, the null does not.
    EXPECT_EQ(log->Count(LogLevel::Error, "Car is already here!"), 1);
    EXPECT_EQ(log->Lines().back().context, "Player");
    GameObject::DestroyImmediate(enemy->gameObject());
    EXPECT_EQ(s.GetCar(1), nullptr);
}

}  // namespace
