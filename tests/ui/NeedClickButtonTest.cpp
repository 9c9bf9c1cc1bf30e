/*
 * Checks when a button's attention animation runs, seen through whether its Animator is enabled. A
 * press disables the animator, and a release enables it again only after the 0.3 s release
 * animation has had its time. The tests then disturb that wait with a new press, with
 * TurnOffForever, or with a stopped game clock.
 */
#include "ui/NeedClickButton.h"

#include "engine/anim/Animator.h"
#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class NeedClickButtonTest : public TestSupport::UiFixture {
protected:
    // A 400 x 200 button at (200, 200) with a wobbling animator, its press animation
    // (0.3 s release) and the attention switch.
    NeedClickButton* Make() {
        Image* img = Box("Button", 200, 200, 400, 200);
        GameObject* g = img->gameObject();
        g->AddComponent<Button>();
        auto wobble = std::make_shared<AnimationClip>("Wobble", 1.f, true);
        wobble->Rotation("", AnimationCurve::Linear(0, -5, 1, 5));
        auto* anim = g->AddComponent<Animator>();
        anim->AddState("Wobble", wobble);
        auto* n = g->AddComponent<NeedClickButton>();
        n->ButtonAnimator = anim;
        n->ButtonAnimation = g->AddComponent<ButtonAnimation>();
        return n;
    }
    static bool Animating(NeedClickButton* n) { return n->ButtonAnimator->Enabled(); }
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    const Vec2 kOn{400, 300};
};

TEST_F(NeedClickButtonTest, TheAttentionPausesWhileHeldAndResumesAfterTheRelease) {
    NeedClickButton* n = Make();
    EXPECT_TRUE(n->bIsOn);
    Down(kOn);
    Step();
    EXPECT_FALSE(Animating(n));
    StepFor(1);
    EXPECT_FALSE(Animating(n));
    Up(kOn);
    Step();
    // The release frame and 15 more make 16 frames, about 0.27 s, just under the wait; the next 6
    // make 22, about 0.37 s, just over it.
    StepFor(0.25);
    EXPECT_FALSE(Animating(n));
    StepFor(0.1);
    EXPECT_TRUE(Animating(n));
}

TEST_F(NeedClickButtonTest, ANewPressOutlastsTheLastReleasesWait) {
    NeedClickButton* n = Make();
    Tap(kOn);
    StepFor(0.1);
    // This press comes about 0.1 s after the release, so the 0.3 s wait runs out during the hold.
    Down(kOn);
    StepFor(0.5);
    EXPECT_FALSE(Animating(n));  // still held: the earlier release's wait is over but void
}

TEST_F(NeedClickButtonTest, TurnedOffForeverItStaysStillUntilTurnedOn) {
    NeedClickButton* n = Make();
    Tap(kOn);
    // Called while the tap's resume is still pending, so it must both stop the animator and drop
    // that resume.
    n->TurnOffForever();
    EXPECT_FALSE(Animating(n));
    StepFor(1);
    EXPECT_FALSE(Animating(n));  // the pending resume was cancelled
    Tap(kOn);
    StepFor(1);
    EXPECT_FALSE(Animating(n));
    n->TurnOn();
    EXPECT_TRUE(n->bIsOn);
    EXPECT_TRUE(Animating(n));
}

TEST_F(NeedClickButtonTest, APausedGameStillResumesTheAttention) {
    NeedClickButton* n = Make();
    // The animator must come back though game time stands still, so the wait has to run on
    // unscaled time.
    Time::SetTimeScale(0);
    Tap(kOn);
    StepFor(0.4);
    EXPECT_TRUE(Animating(n));
}

}  // namespace
}  // namespace Plumora
