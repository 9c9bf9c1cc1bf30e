/*
 * Checks that an engine part multiplies the base speed of its car's wheels by its stat, read as a
 * percentage. The stat has to be set in the record before the car is assembled and played, because
 * the wheels are read right after that. A stat of zero is refused with an error and leaves the
 * factor at 1.
 */
#include "vehicle/SparePartEngine.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;

class SparePartEngineTest : public TestSupport::VehicleFixture {};

TEST_F(SparePartEngineTest, AMultiplierOfZeroOrNoCarIsAnErrorAndTheWheelsKeepTheirSpeed) {
    auto record = Record({{EType::PILOT, "PilotRookie", {0, 1}},
                          {EType::WHEEL, "WheelBasic", {0, 0}},
                          {EType::ARMOR, "EngineTurbo", {1, 1}}});
    // Index 2 is the engine, by its position in the record above.
    SetStat((*record->Parts)[2], "StatMF", "MotorSpeed", 0);
    Car* car = AssembleAndPlay(record, 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "SOMething wrong with engine! "));
    EXPECT_FLOAT_EQ(PartOf<SparePartWheel>(car, 0, 0)->BaseSpeed, 550);
    EXPECT_FLOAT_EQ(car->EngineSpeedMF, 1);
}

TEST_F(SparePartEngineTest, OneHundredFiftyMakesTheWheelsOneAndAHalfTimesAsFast) {
    // The engine stands before the wheels here, so its factor has to reach parts listed after it.
    auto record = Record({{EType::PILOT, "PilotRookie", {0, 1}},
                          {EType::ARMOR, "EngineTurbo", {1, 1}},
                          {EType::WHEEL, "WheelBasic", {0, 0}},
                          {EType::WHEEL, "WheelBasic", {1, 0}}});
    Car* car = AssembleAndPlay(record, 0);
    // A stat of 150 gives 150 / 100 = 1.5, and 550 * 1.5 = 825.
    EXPECT_FLOAT_EQ(PartOf<SparePartWheel>(car, 0, 0)->BaseSpeed, 825);
    EXPECT_FLOAT_EQ(PartOf<SparePartWheel>(car, 1, 0)->BaseSpeed, 825);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
