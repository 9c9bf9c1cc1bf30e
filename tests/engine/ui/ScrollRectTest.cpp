/*
 * Drives a scrolling list with simulated drags, taps and wheel input and reads back how far its
 * content has moved. The fixture hangs content 1000 high from the top edge of a view 400 high,
 * which leaves 600 to scroll. The content's anchored y is 0 at the top of the list and 600 at the
 * end, while the normalized position runs the other way, from 1 to 0. Inertia is off unless a test
 * turns it on, so that a drag alone decides where the content ends up.
 */
#include "engine/ui/ScrollRect.h"

#include "support/UiFixture.h"

namespace Engine {
namespace {

class ScrollRectTest : public TestSupport::UiFixture {
protected:
    // A 400 x 400 view at (100, 100) over a content 1000 high, pinned at its top.
    ScrollRect* Make(ScrollRect::MovementType type) {
        Image* view = Box("View", 100, 100, 400, 400);
        view->gameObject()->AddComponent<Mask>();
        GameObject* content = UI::CreateObject("Content", view->gameObject());
        // Anchors and pivot on the top edge make the anchored y equal to the distance scrolled;
        // the zero width delta keeps the content as wide as the view.
        RectTransform::Of(content)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
        auto* sr = view->gameObject()->AddComponent<ScrollRect>();
        sr->content = RectTransform::Of(content);
        sr->movementType = type;
        sr->inertia = false;
        return sr;
    }
    float ContentY(ScrollRect* s) { return s->content->AnchoredPosition().y; }
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    ScrollRect* s = Make(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(s->VerticalNormalizedPosition(), 1);
    Swipe({300, 200}, {300, 450});
    EXPECT_NEAR(ContentY(s), 250, 1e-3f);
    EXPECT_NEAR(s->VerticalNormalizedPosition(), 1 - 250.f / 600.f, 1e-4f);
}

TEST_F(ScrollRectTest, ClampedContentNeverPassesItsEnds) {
    ScrollRect* s = Make(ScrollRect::MovementType::Clamped);
    Swipe({300, 450}, {300, 150});  // pulled down past the top
    EXPECT_FLOAT_EQ(ContentY(s), 0);
    // One swipe covers 380 of the 600, so it takes a second to run into the end.
    Swipe({300, 110}, {300, 490}, 2);
    Swipe({300, 110}, {300, 490}, 2);
    EXPECT_FLOAT_EQ(ContentY(s), 600);
    EXPECT_FLOAT_EQ(s->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastAnEndAndSpringsBack) {
    ScrollRect* s = Make(ScrollRect::MovementType::Elastic);
    Down({300, 450});
    Step();
    Move({300, 250});
    Step();
    // Read while the pointer is still down, because letting go starts the return.
    float pulled = ContentY(s);
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // resists the pull
    Up({300, 250});
    Step(60);
    EXPECT_NEAR(ContentY(s), 0, 0.5f);
}

TEST_F(ScrollRectTest, AButtonInTheListClicksOnATapAndNotWhenTheListIsDragged) {
    ScrollRect* s = Make(ScrollRect::MovementType::Clamped);
    int clicks = 0;
    Image* item = Box("Item", 0, -100, 400, 100, s->content->gameObject());
    // Replaces the placement given to Box: the item now fills the top 100 of the content, y 400 to
    // 500 on screen, under the tap below.
    RectTransform::Of(item->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    item->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Tap({300, 450});
    EXPECT_EQ(clicks, 1);
    // The pointer ends on the item again, since the content moves with it, so only the drag itself
    // can hold back the click.
    Swipe({300, 450}, {300, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ContentY(s), 0);
}

TEST_F(ScrollRectTest, TheWheelScrollsAndInertiaCoastsToAStop) {
    ScrollRect* s = Make(ScrollRect::MovementType::Clamped);
    Input::PushScroll({{300, 300}, {0, -2}});
    Step();
    EXPECT_FLOAT_EQ(ContentY(s), 2 * s->scrollSensitivity);
    s->inertia = true;
    Down({300, 200});
    Step();
    // Several moves with a step between them give the content a speed to coast with after the
    // release.
    for (int i = 1; i <= 5; ++i) {
        Move({300, 200.f + 30 * i});
        Step();
    }
    Up({300, 350});
    Step();
    float released = ContentY(s);
    Step(5);
    EXPECT_GT(ContentY(s), released);  // still moving
    Step(300);
    float settled = ContentY(s);
    Step(10);
    // Ten more steps without change show that the coasting has ended and is not just slow.
    EXPECT_FLOAT_EQ(ContentY(s), settled);
    EXPECT_LE(settled, 600);
}

}  // namespace
}  // namespace Engine
