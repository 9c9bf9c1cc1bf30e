/*
 * Presses, releases and slides off a button, and checks the scale its animation gives it after a
 * set number of frames. Down, Up and Move queue pointer events that take effect when frames are
 * stepped, so a step must follow before the scale or pressed state is read. A press heads for 0.95
 * of the start scale, and a release normally bounces above the start scale before settling on it.
 * Other cases cover paused time, a separate scaled object and destruction in mid-press.
 */
#include "ui/ButtonAnimation.h"

#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class ButtonAnimationTest : public TestSupport::UiFixture {
protected:
    // A 400 x 200 button at (200, 200).
    ButtonAnimation* Make() {
        Image* img = Box("Button", 200, 200, 400, 200);
        img->gameObject()->AddComponent<Button>();
        return img->gameObject()->AddComponent<ButtonAnimation>();
    }
    // Reads x alone, which is enough while both axes are scaled alike.
    static float ScaleOf(const GameObject* g) { return g->Local().scale.x; }
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // The button spans x 200 to 600 and y 200 to 400, so kOn is its centre and kOff lies well
    // outside.
    const Vec2 kOn{400, 300}, kOff{1500, 900};
};

TEST_F(ButtonAnimationTest, PressShrinksReleaseBouncesUpAndBack) {
    ButtonAnimation* a = Make();
    GameObject* g = a->gameObject();
    Down(kOn);
    Step();
    EXPECT_TRUE(a->IsDown());
    EXPECT_TRUE(a->IsTweeningInProgress());
    StepFor(0.1);
    EXPECT_LT(ScaleOf(g), 1);
    EXPECT_GT(ScaleOf(g), 0.95f);
    // With the first step and the 6 frames before, this makes 16 frames, about 0.27 s, by which
    // the press has finished.
    StepFor(0.15);
    EXPECT_NEAR(ScaleOf(g), 0.95f, 1e-4f);
    EXPECT_FALSE(a->IsTweeningInProgress());

    Up(kOn);
    Step();
    EXPECT_FALSE(a->IsDown());
    // Up to 1.03 over 0.18 s, back to 1 over 0.12 s.
    StepFor(0.17);
    EXPECT_NEAR(ScaleOf(g), 1.03f, 0.005f);
    StepFor(0.15);
    EXPECT_NEAR(ScaleOf(g), 1, 1e-4f);
    EXPECT_FALSE(a->IsTweeningInProgress());
}

TEST_F(ButtonAnimationTest, ItRunsOnRealTime) {
    ButtonAnimation* a = Make();
    // With game time stopped, the press can finish only if it runs on unscaled time.
    Time::SetTimeScale(0);
    Down(kOn);
    Step();
    StepFor(0.25);
    EXPECT_NEAR(ScaleOf(a->gameObject()), 0.95f, 1e-4f);
}

TEST_F(ButtonAnimationTest, WithoutScaleUpTheButtonKeepsItsPressedScale) {
    ButtonAnimation* a = Make();
    a->isScaleUp = false;
    Down(kOn);
    StepFor(0.1);
    Up(kOn);
    StepFor(0.5);
    // The press was cut short by the release: it stays where it was.
    float pressed = ScaleOf(a->gameObject());
    EXPECT_LT(pressed, 1);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(a->gameObject()), pressed);
}

TEST_F(ButtonAnimationTest, SlidingOffAPressedButtonBringsItBackAtOnce) {
    ButtonAnimation* a = Make();
    Down(kOn);
    StepFor(0.3);
    Move(kOff);
    Step();
    EXPECT_FALSE(a->IsDown());
    // 7 more frames after the step above, about 0.13 s in all, so the return is quicker than the
    // 0.3 s bounce of a release.
    StepFor(0.12);
    EXPECT_NEAR(ScaleOf(a->gameObject()), 1, 1e-4f);
    Up(kOff);
    StepFor(0.4);
    EXPECT_NEAR(ScaleOf(a->gameObject()), 1, 1e-4f);  // no bounce: the release found it up
}

TEST_F(ButtonAnimationTest, AStartScaleAndAnotherObjectToScale) {
    Image* img = Box("Button", 200, 200, 400, 200);
    GameObject* icon = UI::CreateObject("Icon", img->gameObject());
    icon->SetLocalScale({2, 2});
    // Asleep while the fields are set, so that the component finds them in place when it wakes.
    img->gameObject()->SetActive(false);
    auto* a = img->gameObject()->AddComponent<ButtonAnimation>();
    a->transformToScale = icon;
    a->bSetStartScale = true;
    a->startScale = {3, 3};
    img->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(a->StartScale().x, 3);
    Down(kOn);
    StepFor(0.3);
    // 0.95 of the start scale 3 is 2.85; the icon's own scale of 2 would have given 1.9.
    EXPECT_NEAR(ScaleOf(icon), 2.85f, 1e-4f);
    EXPECT_FLOAT_EQ(ScaleOf(img->gameObject()), 1);
    // Changed while pressed: the release must settle on the new start scale, not on 3.
    a->SetStartScale({1, 1});
    Up(kOn);
    StepFor(0.4);
    EXPECT_NEAR(ScaleOf(icon), 1, 1e-4f);
}

TEST_F(ButtonAnimationTest, DestroyedWhilePressedItStopsItsAnimation) {
    ButtonAnimation* a = Make();
    Down(kOn);
    Step();
    GameObject::Destroy(a->gameObject());
    StepFor(0.5);
    // The count covers all tweens, so zero shows that none outlived the button.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace Plumora
