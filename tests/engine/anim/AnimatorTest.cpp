/*
 * Plays clips through an Animator's states and checks what they write to a child object found by
 * name. Triggers select transitions, Step advances the clips, and a finished state either moves on
 * to the next one or holds its last values. Each test builds the same small state graph with
 * Pilot, which leaves it playing Idle.
 */
#include "engine/anim/Animator.h"

#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace Engine {
namespace {

class AnimatorTest : public TestSupport::EngineFixture {
protected:
    // A pilot face: idle (looping pulse), "Courage" (grows, then back to idle), "Sad" (stays).
    Animator* Pilot() {
        GameObject* g = GameObject::Create("Pilot");
        GameObject* face = GameObject::Create("Face", g);
        face->AddComponent<Image>();
        auto* anim = g->AddComponent<Animator>();
        auto idle = std::make_shared<AnimationClip>("Idle", 1.f, true);
        idle->UniformScale("Face", AnimationCurve::Polyline({{0, 1}, {0.5f, 1.1f}, {1, 1}}));
        auto courage = std::make_shared<AnimationClip>("Courage", 0.5f, false);
        courage->UniformScale("Face", AnimationCurve::Linear(0, 1, 0.5f, 1.5f));
        auto sad = std::make_shared<AnimationClip>("Sad", 0.5f, false);
        sad->Alpha("Face", AnimationCurve::Linear(0, 1, 0.5f, 0.4f));
        anim->AddState("Idle", idle);
        // The third argument names the state that follows when the clip ends; Sad has none and so
        // holds.
        anim->AddState("Courage", courage, "Idle");
        anim->AddState("Sad", sad);
        anim->AddTransition("Courage", "Courage");
        // Here the third argument is the state the transition starts from, so Sad can be entered
        // only from Idle.
        anim->AddTransition("Sad", "Sad", "Idle");
        anim->Play("Idle");
        return anim;
    }
    GameObject* Face(Animator* a) { return a->gameObject()->FindChild("Face"); }
};

TEST_F(AnimatorTest, TriggersPlayTheirStatesWhichReturnOrHold) {
    Animator* a = Pilot();
    // 30 frames are 0.5 s, the peak of the idle pulse.
    Step(30);
    EXPECT_NEAR(Face(a)->Local().scale.x, 1.1f, 0.01f);
    a->SetTrigger("Courage");
    Step(1);
    EXPECT_EQ(a->CurrentState(), "Courage");
    // Taking a transition uses up its trigger.
    EXPECT_FALSE(a->IsTriggerSet("Courage"));
    Step(30);
    EXPECT_EQ(a->CurrentState(), "Idle");  // went back by itself
    a->SetTrigger("Sad");
    // One second is twice the clip's length, so the alpha stays at its last key, 0.4.
    Step(60);
    EXPECT_EQ(a->CurrentState(), "Sad");
    EXPECT_NEAR(Face(a)->GetComponent<Image>()->color.a, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesWaitsUntilOneDoes) {
    Animator* a = Pilot();
    a->Play("Courage");
    a->SetTrigger("Sad");  // only from Idle
    Step(1);
    EXPECT_EQ(a->CurrentState(), "Courage");
    EXPECT_TRUE(a->IsTriggerSet("Sad"));
    // About 0.67 s: Courage ends after 0.5 s and returns to Idle, where the waiting trigger is
    // taken.
    Step(40);
    EXPECT_EQ(a->CurrentState(), "Sad");
    a->ResetTrigger("Courage");
}

TEST_F(AnimatorTest, DisabledItFreezesAndEnabledItStartsOver) {
    Animator* a = Pilot();
    // A quarter second in, the scale is about 1.05, so a frozen value can be told from the
    // starting value 1.
    Step(15);
    a->SetEnabled(false);
    Vec2 frozen = Face(a)->Local().scale;
    Step(20);
    EXPECT_EQ(Face(a)->Local().scale, frozen);
    // No Step follows, so enabling must itself restart the state and write its first values.
    a->SetEnabled(true);
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(a->StateTime(), 0);
    EXPECT_FLOAT_EQ(Face(a)->Local().scale.x, 1);
}

}  // namespace
}  // namespace Engine
