/*
 * Resizes the screen under the fixture's canvas and checks the resulting scale, size and
 * positions, then which canvases draw for themselves. Object positions are in screen pixels while
 * sizes are in canvas units, so the scale factor links the two.
 */
#include "engine/ui/Canvas.h"

#include "support/UiFixture.h"

namespace Engine {
namespace {

class CanvasTest : public TestSupport::UiFixture {};

TEST_F(CanvasTest, TheReferenceLayoutAlwaysFitsTheScreen) {
    struct Case {
        int w, h;
        float scale;
        Vec2 size;  // canvas units
    } cases[] = {
        {1920, 1080, 1.f, {1920, 1080}},
        {1280, 720, 2.f / 3.f, {1920, 1080}},
        {2400, 1080, 1.f, {2400, 1080}},    // a long phone: room on the sides
        {1440, 1080, 0.75f, {1920, 1440}},  // 4:3: room above and below
    };
    auto* c = canvas->GetComponent<Canvas>();
    for (const auto& k : cases) {
        Screen::SetSize(k.w, k.h);
        UI::Layout();
        // The scale is the smaller of width / 1920 and height / 1080, so neither side of the
        // reference is cut off. For 1440 x 1080 that is min(0.75, 1) = 0.75, and the height
        // becomes 1080 / 0.75 = 1440 units.
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
        Vec2 size = RectTransform::Of(canvas)->Size();
        EXPECT_NEAR(size.x, k.size.x, 0.01f);
        EXPECT_NEAR(size.y, k.size.y, 0.01f);
        EXPECT_EQ(canvas->Position(), (Vec2{k.w / 2.f, k.h / 2.f}));
    }
}

TEST_F(CanvasTest, AScreenResizeKeepsElementsAtTheirAnchors) {
    GameObject* g = UI::CreateObject("TopRight", canvas);
    RectTransform::Of(g)->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    EXPECT_EQ(g->Position(), (Vec2{1920, 1080}));
    Screen::SetSize(1280, 720);
    Step();
    EXPECT_NEAR(g->Position().x, 1280, 1e-3f);
    EXPECT_NEAR(g->Position().y, 720, 1e-3f);
}

TEST_F(CanvasTest, NestedCanvasesDrawInlineUnlessTheyOverrideSorting) {
    GameObject* inner = UI::CreateObject("Inner", canvas);
    auto* c = inner->AddComponent<Canvas>();
    EXPECT_FALSE(c->IsRoot());
    EXPECT_FALSE(c->DrawsItself());
    EXPECT_TRUE(c->DrawsOverlay());
    c->overrideSorting = true;
    // The override changes who draws, not the hierarchy: the outer canvas is still the root.
    EXPECT_TRUE(c->DrawsItself());
    EXPECT_EQ(c->RootCanvas(), canvas->GetComponent<Canvas>());
}

}  // namespace
}  // namespace Engine
