/*
 * Renders a physics debug view without a window and reads pixels back to tell whether a collider's
 * outline was drawn. SetUp places a camera carrying the view over a weightless box, and the tests
 * then change visibility, the key state or the camera position before rendering again.
 */
#include "engine/debug/PhysicsDebugView.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {
using namespace Engine;

class PhysicsDebugViewTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(Screen::InitHeadless(200, 200));
        Screen::SetClearColor(Color::Black());
        auto* cam = GameObject::Create("Cam");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        camera->orthographicSize = 5;
        view = cam->AddComponent<PhysicsDebugView>();
        auto* body = GameObject::Create("Body");
        body->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        body->AddComponent<BoxCollider2D>()->SetSize({4, 4});
        Step();
    }
    void TearDown() override {
        Screen::Shutdown();
        EngineFixture::TearDown();
    }
    // Whether the outline of the 4 x 4 box (20 pixels a metre: 60 to 140 px) is drawn.
    bool OutlineDrawn() {
        // The left edge at world x −2 falls on pixel 60, while pixel 50 is x −2.5, just outside.
        // Requiring the second to stay dark rules out a picture that is bright all over.
        Screen::RenderNow();
        Color edge = Screen::ReadScreenPixel({60, 100});
        Color outside = Screen::ReadScreenPixel({50, 100});
        return edge.r + edge.g + edge.b > 0.3f && outside.r + outside.g + outside.b < 0.05f;
    }
    Camera* camera = nullptr;
    PhysicsDebugView* view = nullptr;
};

TEST_F(PhysicsDebugViewTest, DrawsTheShapesThroughTheMainCameraAndItsKeyTogglesIt) {
    EXPECT_TRUE(OutlineDrawn());
    Input::PushKey(view->toggleKey, true);
    // The key has to be down during a frame for the view to notice it, so the release comes after
    // the step.
    Step();
    Input::PushKey(view->toggleKey, false);
    EXPECT_FALSE(view->visible);
    EXPECT_FALSE(OutlineDrawn());
    view->visible = true;
    camera->gameObject()->SetPosition({20, 0});  // the box leaves the view
    EXPECT_FALSE(OutlineDrawn());
}

TEST_F(PhysicsDebugViewTest, TheInstalledViewOutlivesSceneLoads) {
    view->visible = false;
    auto* installed = PhysicsDebugView::Install(true);
    EXPECT_TRUE(installed->gameObject()->KeptAcrossLoads());
    // A second install reuses the first component, and its argument leaves that view hidden.
    EXPECT_EQ(PhysicsDebugView::Install(false), installed);
    EXPECT_FALSE(installed->visible);
}

}  // namespace
