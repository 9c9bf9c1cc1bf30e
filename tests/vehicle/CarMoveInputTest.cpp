/*
 * Presses, drags and releases a pointer over the left half of a 1920 by 1080 screen and checks the
 * distance from the touch point, measured as a share of the screen.
 */
#include "vehicle/CarMoveInput.h"

#include "support/UiFixture.h"

using namespace Engine;
using Kordan::CarMoveInput;

namespace {

class CarMoveInputTest : public TestSupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The drag area covers the left half of the screen.
        auto* img = Box("DragArea", 0, 0, 960, 1080);
        img->color = Color::Clear();
        input = img->gameObject()->AddComponent<CarMoveInput>();
        Step();
    }
    CarMoveInput* input = nullptr;
};

TEST_F(CarMoveInputTest, AHairToTheRightCountsAndLiftingTheFingerStops) {
    Down({480, 540});
    Step();
    EXPECT_TRUE(input->bDrag);
    // Positions are shares of the screen: 480 / 1920 = 0.25 and 540 / 1080 = 0.5.
    EXPECT_FLOAT_EQ(input->StartPos.x, 0.25f);
    EXPECT_FLOAT_EQ(input->StartPos.y, 0.5f);
    EXPECT_EQ(input->XDeltaPos(), 0.f);

    // A single pixel, 1/1920 of the width, already counts; there is no dead zone.
    Move({481, 540});
    Step();
    EXPECT_GT(input->XDeltaPos(), 0.f);
    Step(30);  // held still: still right of the touch point
    EXPECT_GT(input->XDeltaPos(), 0.f);

    Move({300, 700});
    Step();
    // Each axis is divided by its own screen size, and left is negative: -180 / 1920 = -0.09375.
    EXPECT_FLOAT_EQ(input->CurrentDeltaPos.x, (300.f - 480.f) / 1920.f);
    EXPECT_FLOAT_EQ(input->CurrentDeltaPos.y, (700.f - 540.f) / 1080.f);

    Up({300, 700});
    Step();
    EXPECT_FALSE(input->bDrag);
    EXPECT_EQ(input->CurrentPos, Vec2());
    EXPECT_EQ(input->CurrentDeltaPos, Vec2());
}

TEST_F(CarMoveInputTest, ATapWithoutMovingLeavesNoDelta) {
    Tap({200, 200});
    EXPECT_EQ(input->CurrentDeltaPos, Vec2());
    // A new press measures from its own start, so nothing carries over from the tap.
    Down({200, 200});
    Step();
    EXPECT_EQ(input->CurrentDeltaPos, Vec2());
    EXPECT_TRUE(input->bDrag);
}

TEST_F(CarMoveInputTest, ADragThatLeavesTheAreaGoesOnUntilRelease) {
    Down({900, 540});
    Step();
    Move({1500, 540});  // outside the area
    Step();
    EXPECT_TRUE(input->bDrag);
    // Measured from 900 to 1500 and not cut off at the area's edge at 960.
    EXPECT_FLOAT_EQ(input->XDeltaPos(), 600.f / 1920.f);
    Up({1500, 540});
    Step();
    EXPECT_EQ(input->XDeltaPos(), 0.f);
}

TEST_F(CarMoveInputTest, MovesWithoutAPressChangeNothing) {
    Move({100, 100});
    Step();
    Move({700, 100});
    Step();
    EXPECT_FALSE(input->bDrag);
    EXPECT_EQ(input->CurrentDeltaPos, Vec2());
}

}  // namespace
