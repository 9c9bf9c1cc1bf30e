/*
 * Assembles a car and checks that its shadow is as wide as the grid, keeps below the pilot while
 * driving and is switched off when the pilot dies.
 */
#include "vehicle/CarShadow.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class CarShadowTest : public TestSupport::VehicleFixture {};

TEST_F(CarShadowTest, TheShadowSpansTheGridFollowsThePilotAndGoesWithIt) {
    Car* car = AssembleAndPlay(Record({{EType::ARMOR, "BoxWood", {0, 1}},
                                       {EType::PILOT, "PilotRookie", {1, 1}},
                                       {EType::ARMOR, "BoxWood", {2, 1}},
                                       {EType::WHEEL, "WheelBasic", {0, 0}},
                                       {EType::WHEEL, "WheelBasic", {2, 0}}}),
                               0, {-2, 0.6f});
    CarShadow* shadow = car->MyShadow.Get();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->ShadowSprite.Get(), nullptr);
    EXPECT_EQ(shadow->MyCar.Get(), car);
    // Slots run from x = 0 to 2, which makes three columns and a scale of 3.
    EXPECT_FLOAT_EQ(shadow->gameObject()->Local().scale.x, 3);
    Play(1);
    Engine::Vec2 pilot = car->PILOT_TRANSFORM->Position();
    EXPECT_NEAR(shadow->gameObject()->Position().x, pilot.x, 0.1f);
    // Only x follows the pilot; the height stays at YPos however the car bounces.
    EXPECT_FLOAT_EQ(shadow->gameObject()->Position().y, shadow->YPos);
    car->GetPart(1, 1)->DestroySparePart();  // the pilot
    Step();
    // Losing the pilot alone is enough, with four of the five parts still in place.
    EXPECT_FALSE(shadow->gameObject()->ActiveSelf());
    EXPECT_EQ(car->ActiveParts->size(), 4u);  // other parts remain
}

}  // namespace
