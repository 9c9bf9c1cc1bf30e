/*
 * Shows and hides one element and reads its position and scale at chosen moments of the animation.
 * The flag given to Show and Hide decides whether the element first jumps to the opposite position
 * or starts from where it is. Easing is linear unless a test changes it, so values halfway can be
 * worked out by hand, and the moves take about 0.3 s.
 */
#include "ui/UIShowHideElement.h"

#include "engine/tween/Tween.h"
#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class UIShowHideElementTest : public TestSupport::UiFixture {
protected:
    // An element that slides up from below the screen and grows from nothing.
    UIShowHideElement* Make(bool move = true, bool scale = true) {
        GameObject* g = UI::CreateObject("Element", canvas);
        RectTransform::Of(g)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        g->AddComponent<Image>();
        auto* e = g->AddComponent<UIShowHideElement>();
        e->bMove = move;
        e->HiddenPosition = {0, -800};
        e->ShownPosition = {0, 100};
        e->bScale = scale;
        e->HiddenScale = {0, 0};
        e->ShownScale = {1, 1};
        e->Ease = Ease::Linear;
        return e;
    }
    static Vec2 Pos(UIShowHideElement* e) { return e->RectTransform->AnchoredPosition(); }
    // One axis is enough, as the scales used here are the same in x and y.
    static float ScaleOf(UIShowHideElement* e) { return e->gameObject()->Local().scale.x; }
    // Turns seconds into whole frames at 60 a second, rounded to the nearest: 0.16 s is 9.6 and
    // gives 10 frames.
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(UIShowHideElementTest, ShowingFromHiddenJumpsThereThenMovesAndScalesIntoPlace) {
    UIShowHideElement* e = Make();
    EXPECT_EQ(e->RectTransform.Get(), RectTransform::Of(e->gameObject()));
    // Neither the hidden nor the shown scale, so a jump to one of them would be noticed.
    e->gameObject()->SetLocalScale({0.5f, 0.5f});
    e->gameObject()->SetActive(false);
    e->Show(true);
    EXPECT_TRUE(e->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Pos(e).y, -800);
    EXPECT_FLOAT_EQ(ScaleOf(e), 0.5f);  // the scale never jumps
    StepFor(0.15);
    // Halfway between -800 and 100 is -350; the scale, which started from 0.5, is halfway to 1 at
    // 0.75.
    EXPECT_NEAR(Pos(e).y, -350, 20);
    EXPECT_NEAR(ScaleOf(e), 0.75f, 0.03f);
    StepFor(0.16);
    EXPECT_FLOAT_EQ(Pos(e).y, 100);
    EXPECT_FLOAT_EQ(ScaleOf(e), 1);
}

TEST_F(UIShowHideElementTest, ShowingFromWhereItIsWaitsItsDelayOnGameTime) {
    UIShowHideElement* e = Make(true, false);
    e->Delay = 0.2f;
    e->RectTransform->SetAnchoredPosition({0, -100});
    e->Show(false);
    StepFor(0.15);
    EXPECT_FLOAT_EQ(Pos(e).y, -100);
    // With game time stopped the delay must not run down: 0.05 s of it is left, however many
    // frames pass.
    Time::SetTimeScale(0);
    StepFor(1);
    EXPECT_FLOAT_EQ(Pos(e).y, -100);
    Time::SetTimeScale(1);
    // Covers the remaining 0.05 s of delay and the 0.3 s move.
    StepFor(0.4);
    EXPECT_FLOAT_EQ(Pos(e).y, 100);
}

TEST_F(UIShowHideElementTest, AFinishedHideSwitchesTheElementOffUnlessToldNot) {
    for (bool disable : {true, false}) {
        SCOPED_TRACE(disable);
        UIShowHideElement* e = Make();
        e->DisableAfterHide = disable;
        e->Hide(true);
        EXPECT_FLOAT_EQ(Pos(e).y, 100);
        StepFor(0.2);
        EXPECT_TRUE(e->gameObject()->ActiveSelf());
        // 12 + 7 = 19 frames, one more than the 18 of the animation, so the hide has just ended.
        StepFor(0.11);
        EXPECT_FLOAT_EQ(Pos(e).y, -800);
        EXPECT_FLOAT_EQ(ScaleOf(e), 0);
        EXPECT_EQ(e->gameObject()->ActiveSelf(), !disable);
    }
}

TEST_F(UIShowHideElementTest, AShowCancelsARunningHide) {
    UIShowHideElement* e = Make();
    e->Hide(true);
    StepFor(0.1);
    e->Show(false);
    // Waits past the moment the hide would have ended; were it still running, it would switch the
    // element off then.
    StepFor(0.5);
    EXPECT_TRUE(e->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Pos(e).y, 100);
    EXPECT_FLOAT_EQ(ScaleOf(e), 1);
}

TEST_F(UIShowHideElementTest, AHideDuringAShowEndsHidden) {
    UIShowHideElement* e = Make();
    e->Show(true);
    StepFor(0.1);
    e->Hide(false);  // the show keeps running, the later hide ends last
    // The show ends at about 0.3 s and the hide, begun at 0.1 s, at about 0.4 s, so the hide
    // writes the final position.
    StepFor(0.5);
    EXPECT_FALSE(e->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Pos(e).y, -800);
}

TEST_F(UIShowHideElementTest, TheChosenEasingShapesTheMove) {
    UIShowHideElement* e = Make(true, false);
    e->Ease = Ease::InBack;  // pulls back first
    e->Show(true);
    StepFor(0.05);
    EXPECT_LT(Pos(e).y, -800);
}

TEST_F(UIShowHideElementTest, DestroyedMidwayItsAnimationsStop) {
    UIShowHideElement* e = Make();
    e->Show(true);
    Step();
    GameObject::Destroy(e->gameObject());
    StepFor(0.5);
    // The count covers all tweens, so both the move and the scale must have gone with the element.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// With nothing to animate, or off screen, a hide takes effect at once: a plain group of
// controls is switched off, an element under a switched-off parent lands in its hidden place.
TEST_F(UIShowHideElementTest, AHideWithNothingToAnimateTakesEffectAtOnce) {
    UIShowHideElement* plain = Make(false, false);
    plain->Hide(false);
    // Checked without a step in between: there is no animation whose end could switch it off
    // later.
    EXPECT_FALSE(plain->gameObject()->ActiveSelf());
    plain->Show(false);
    EXPECT_TRUE(plain->gameObject()->ActiveSelf());

    UIShowHideElement* kept = Make(true, false);
    kept->DisableAfterHide = false;
    GameObject* parent = UI::CreateObject("Parent", canvas);
    kept->gameObject()->SetParent(parent, false);
    parent->SetActive(false);
    kept->Hide(false);
    EXPECT_FLOAT_EQ(Pos(kept).y, -800);
    // ActiveSelf tells the element's own switch, which stays on although its parent is off.
    EXPECT_TRUE(kept->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Plumora
