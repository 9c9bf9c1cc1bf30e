#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/CombatFixture.h"

using namespace Engine;

namespace {

class ArenaLookTest : public TestSupport::CombatFixture {
protected:
    void TearDown() override {
        Screen::Shutdown();
        Screen::SetSize(1280, 720);
        CombatFixture::TearDown();
    }
    // The bottom rows of a drawn frame, sampled across its width: how many samples show
    // the camera's empty background or anything but the earth's light brown (red over green
    // over blue, not near black) below the floor.
    static int NotEarthAtTheBottom() {
        const Color empty = Camera::All().empty() ? Color{} : Camera::All().front()->backgroundColor;
        int n = 0;
        for (int row = 1; row <= 3; ++row)
            for (int i = 0; i < 16; ++i) {
                const Color c = Screen::ReadPixel((2 * i + 1) * Screen::Width() / 32, Screen::Height() - row);
                const float d = std::fabs(c.r - empty.r) + std::fabs(c.g - empty.g) + std::fabs(c.b - empty.b);
                n += d < 0.05f || !(c.r > c.g && c.g > c.b) || c.r < 0.25f ? 1 : 0;
            }
        return n;
    }
};

// The fight view frames the cars with the ground line low and the earth drawn down to the
// screen's bottom edge: no empty band under the floor, early in the fight or later.
TEST_F(ArenaLookTest, TheEarthReachesTheBottomEdgeOfTheFightView) {
    ASSERT_TRUE(Screen::InitHeadless(640, 360));
    Boot(Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }));
    for (int seconds : {2, 6}) {
        Step(seconds == 2 ? 120 : 240);
        ASSERT_TRUE(Screen::RenderNow());
        EXPECT_EQ(NotEarthAtTheBottom(), 0) << "after " << seconds << " s of fighting";
    }
}

}  // namespace
