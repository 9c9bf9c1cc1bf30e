/*
 * Checks the camera's conversions between world, screen and viewport points, its visibility test
 * and the choice of the main camera. The expected numbers follow from a 1600 x 900 screen with its
 * origin at the lower left and y pointing up. Orthographic size is half the visible height in
 * world units, and the screen's aspect gives the width.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace Engine {
namespace {

class CameraTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1600, 900);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::SetSize(1280, 720);
    }
};

// For example, (12, 1) lies 2 right of and 1 above the camera at (10, 0): 800 + 200 = 1000 and 450
// + 100 = 550 on screen, and 1000 / 1600 = 0.625 in the viewport. The corner cases fix the origin
// and the direction of y.
TEST_F(CameraTest, WorldScreenAndViewportPointsConvert) {
    GameObject* g = GameObject::Create("Camera");
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = 4.5f;  // 100 pixels per unit on a 900 high screen
    g->SetPosition({10, 0});
    struct Case {
        Vec2 world, screen, viewport;
    } cases[] = {
        {{10, 0}, {800, 450}, {0.5f, 0.5f}},
        {{12, 1}, {1000, 550}, {0.625f, 550.f / 900}},
        {{2, -4.5f}, {0, 0}, {0, 0}},
        {{18, 4.5f}, {1600, 900}, {1, 1}},
    };
    for (const auto& c : cases) {
        Vec2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        Vec2 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        Vec2 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
    }
    EXPECT_NEAR(cam->Aspect(), 16.f / 9, 1e-5f);
    // The view is 9 high and so 16 wide; centred on x = 10 it starts at 2.
    Rect b = cam->WorldBounds();
    EXPECT_NEAR(b.x, 2, 1e-4f);
    EXPECT_NEAR(b.w, 16, 1e-4f);
}

TEST_F(CameraTest, ATurnedCameraTurnsTheViewTheOtherWay) {
    GameObject* g = GameObject::Create("Camera");
    auto* cam = g->AddComponent<Camera>();
    g->SetRotation(90);
    Vec2 s = cam->WorldToScreenPoint({0, 1});  // straight up in the world is right on screen
    EXPECT_NEAR(s.x, 800 + cam->PixelsPerUnit(), 1e-3f);
    EXPECT_NEAR(s.y, 450, 1e-3f);
}

// A half height of 4.5 at 16:9 gives a half width of 8, so (8, 0) is on the edge itself and (0, 5)
// is above the top.
TEST_F(CameraTest, OnScreenMeansStrictlyInsideTheWidenedScreen) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 4.5f;
    EXPECT_TRUE(cam->IsOnScreen({0, 0}));
    EXPECT_FALSE(cam->IsOnScreen({8, 0}));       // exactly on the right edge
    EXPECT_TRUE(cam->IsOnScreen({8, 0}, 1, 0));  // inside once widened
    EXPECT_FALSE(cam->IsOnScreen({0, 5}));
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirst) {
    auto* first = GameObject::Create("A")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    GameObject* tagged = GameObject::Create("B");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    // An inactive object's camera is passed over even when it carries the tag.
    tagged->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
}  // namespace Engine
