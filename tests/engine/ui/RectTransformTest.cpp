/*
 * Checks how anchors, pivot, anchored position and size place a rectangle on screen, and how the
 * anchored position is worked out again when the object is moved or given a new parent. Each test
 * starts from one or two centred panels, adds a child where it needs one, changes a size, position
 * or parent, and compares the result with figures worked out by hand. Those figures rest on a
 * canvas whose centre is at (960, 540).
 */
#include "engine/ui/RectTransform.h"

#include "engine/tween/Tween.h"
#include "support/UiFixture.h"

namespace Engine {
namespace {

class RectTransformTest : public TestSupport::UiFixture {
protected:
    // Anchors and pivot all sit at the middle, so the panel is centred on the canvas and a resize
    // grows it evenly on both sides.
    RectTransform* Panel(Vec2 size) {
        GameObject* g = UI::CreateObject("Panel", canvas);
        auto* rt = RectTransform::Of(g);
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        return rt;
    }
};

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangleOnScreen) {
    RectTransform* panel = Panel({800, 400});  // centred: x 560..1360, y 340..740
    struct Case {
        Vec2 aMin, aMax, pivot, pos, size;
        // With stretched anchors the size is added to the parent's: 800 - 20 = 780 wide and 400 -
        // 40 = 360 high, which puts the corner at (560 + 10, 340 + 20).
        Rect screen;  // expected lower-left corner and size in pixels
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {570, 360, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1260, 690, 100, 50}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {570, 360, 780, 360}},  // stretched, inset
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {560, 670, 800, 60}},       // a top bar
    };
    for (const auto& c : cases) {
        GameObject* g = UI::CreateObject("Child", panel->gameObject());
        auto* rt = RectTransform::Of(g);
        rt->Set(c.aMin, c.aMax, c.pivot, c.pos, c.size);
        Rect r = rt->LocalRect();
        // Converting two opposite corners checks the place and the size together.
        Vec2 lo = g->TransformPoint({r.x, r.y}), hi = g->TransformPoint({r.x + r.w, r.y + r.h});
        EXPECT_NEAR(lo.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(hi.x - lo.x, c.screen.w, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.screen.h, 1e-3f);
    }
}

TEST_F(RectTransformTest, ResizingTheParentKeepsAnchoredPositions) {
    RectTransform* panel = Panel({800, 400});
    GameObject* corner = UI::CreateObject("Corner", panel->gameObject());
    auto* rt = RectTransform::Of(corner);
    rt->Set({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    Vec2 before = corner->Position();
    panel->SetSizeDelta({1000, 600});
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-10, -10}));
    // The panel grows by 200 each way about its centre, so its upper right corner, where the item
    // is anchored, moves by half of that.
    EXPECT_NEAR(corner->Position().x, before.x + 100, 1e-3f);
    EXPECT_NEAR(corner->Position().y, before.y + 100, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheObjectDirectlyUpdatesTheAnchoredPosition) {
    RectTransform* panel = Panel({800, 400});
    GameObject* g = UI::CreateObject("Item", panel->gameObject());
    auto* rt = RectTransform::Of(g);
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    // The anchored position must follow by the same offset: 100 + 30 = 130 and 100 - 20 = 80.
    g->SetPosition(g->Position() + Vec2{30, -20});
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{130, 80}));
    Tween::AnchorPos(rt, {200, 100}, 0.f);
    Step();
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{200, 100}));
    panel->SetSizeDelta({400, 400});  // and still anchored after all that
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{200, 100}));
}

TEST_F(RectTransformTest, ANewParentKeepsThePoseAndRereadsTheAnchoredPosition) {
    RectTransform* a = Panel({800, 400});  // lower-left corner at (560, 340)
    RectTransform* b = Panel({200, 200});  // lower-left corner at (860, 440)
    b->gameObject()->SetLocalPosition({300, 0});
    GameObject* g = UI::CreateObject("Item", a->gameObject());
    auto* rt = RectTransform::Of(g);
    rt->Set({0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});  // at (570, 350)
    g->SetParent(b->gameObject(), true);
    EXPECT_EQ(g->Position(), (Vec2{570, 350}));
    // b was shifted by 300, so its lower-left corner is now at (1160, 440): 570 - 1160 = -590 and
    // 350 - 440 = -90.
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-590, -90}));
    Vec2 local = g->Local().position;
    g->SetParent(a->gameObject(), false);
    EXPECT_EQ(g->Local().position, local);
    // The kept local position is (-690, -190) from the parent's pivot, and a's lower-left corner
    // is (-400, -200) from it, which leaves (-290, 10).
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-290, 10}));
    b->SetSizeDelta({400, 400});  // b's size no longer matters
    EXPECT_EQ(g->Local().position, local);
}

TEST_F(RectTransformTest, ScreenPointsConvertBothWays) {
    RectTransform* panel = Panel({800, 400});
    panel->gameObject()->SetLocalScale({2, 2});
    Vec2 local;
    ASSERT_TRUE(panel->ScreenToLocal({1060, 640}, local));
    // The offset from the centre is (100, 100) on screen, halved by the scale of 2.
    EXPECT_EQ(local, (Vec2{50, 50}));
    // At double scale the panel spans x from 160 to 1760.
    EXPECT_TRUE(panel->ContainsScreenPoint({1700, 540}));  // scaled twice as wide
    EXPECT_FALSE(panel->ContainsScreenPoint({1770, 540}));
    EXPECT_EQ(panel->ScreenCenter(), (Vec2{960, 540}));
}

}  // namespace
}  // namespace Engine
