/*
 * Draws lines through a camera onto a 540 x 540 screen and reads single pixels back at world
 * positions. RenderNow must follow each change before the pixels are read.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Camera.h"
#include "support/ScreenFixture.h"

namespace Engine {
namespace {

class LineRendererTest : public TestSupport::ScreenFixture {
protected:
    LineRendererTest() : ScreenFixture(540, 540) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
    }
    // World to screen gives y upwards, while Pixel counts rows from the top, hence 539 - y: screen
    // y 0 is row 539.
    Rgb At(Vec2 world) {
        Vec2 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), 539 - static_cast<int>(s.y));
    }
    Camera* camera = nullptr;
};

TEST_F(LineRendererTest, ALineCoversItsWidthAlongItsPointsInItsColoursAndTint) {
    auto* line = GameObject::Create("Spring")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0}, {0, 0}, {0, 3}});
    // Half of 0.4 is 0.2 on either side, so a point 0.15 off the middle is covered and one 0.35
    // off is not.
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = {1, 1, 1, 1};
    line->endColor = {1, 1, 1, 1};
    // The line's own colours are white, so the missing red below comes from this tint.
    line->GetMaterial().SetColor(Material::RecolorProperty, {0, 1, 0, 1});
    Screen::RenderNow();
    EXPECT_EQ(At({-2, 0}).g, 255);
    EXPECT_EQ(At({-2, 0.15f}).g, 255);
    EXPECT_EQ(At({-2, 0.35f}).g, 0);  // beyond half the width
    EXPECT_EQ(At({0, 2}).g, 255);
    EXPECT_EQ(At({-2, 0}).r, 0);
    EXPECT_EQ(At({2, 2}).g, 0);
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndFewerThanTwoDrawNothing) {
    GameObject* g = GameObject::Create("Line");
    auto* line = g->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0});
    line->SetPosition(1, {2, 0});
    line->startWidth = line->endWidth = 0.5f;
    // Moved after its points were set, the line must be drawn at y = -3 and not at 0.
    g->SetPosition({0, -3});
    Screen::RenderNow();
    EXPECT_EQ(At({1, -3}).r, 255);
    EXPECT_EQ(At({1, 0}).r, 0);
    line->SetPositionCount(1);
    Screen::RenderNow();
    EXPECT_EQ(At({1, -3}).r, 0);
}

}  // namespace
}  // namespace Engine
