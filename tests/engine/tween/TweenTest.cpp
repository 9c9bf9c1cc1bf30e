/*
 * Drives tweens through the engine's frame loop and checks the values they write to their targets.
 * Step(n) advances n frames of 1/60 s, so a one-second tween takes 60 of them. A static factory
 * call starts a tween and gives back a handle, whose chained setters choose easing, delay, loops
 * and callback before the first Step. Kill, IsTweening and ActiveCount are static and look across
 * the running tweens, so the tests use them both for targets that must stop and for targets that
 * must carry on.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace Engine {
namespace {

class TweenTest : public TestSupport::EngineFixture {
protected:
    GameObject* Obj() { return GameObject::Create("Target"); }
};

TEST_F(TweenTest, MoveFollowsItsEasingAndLandsExactlyOnTimeWithOneCallback) {
    GameObject* g = Obj();
    int completed = 0;
    Tween::Move(g, {10, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(1);  // the frame that made it applies its start
    // One frame is 1/60 of the second, so a linear run from 0 to 10 stands at 10 / 60, about
    // 0.167.
    EXPECT_NEAR(g->Position().x, 1.f / 6.f, 1e-3f);
    Step(29);
    EXPECT_NEAR(g->Position().x, 5.f, 1e-3f);
    EXPECT_EQ(completed, 0);
    Step(30);
    // Frame 60 must land on 10 itself: this comparison allows only a few units of float rounding,
    // so a tween that stopped a fraction short would fail.
    EXPECT_FLOAT_EQ(g->Position().x, 10.f);
    EXPECT_EQ(completed, 1);
    Step(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndNamesSelectCurves) {
    GameObject* a = Obj();
    GameObject* b = Obj();
    Tween::LocalMoveX(a, 1.f, 1.f);
    Tween::LocalMoveX(b, 1.f, 1.f).SetEase("InBack");
    Step(30);  // half way
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, where a linear curve would give 0.5.
    EXPECT_NEAR(a->Local().position.x, 0.75f, 1e-3f);
    EXPECT_LT(b->Local().position.x, 0.f);  // InBack pulls back first
}

TEST_F(TweenTest, AnUnknownEaseNameWarnsAndFallsBackToOutQuad) {
    GameObject* a = Obj();
    Tween::LocalMoveX(a, 1.f, 1.f).SetEase("Wobbly");
    // Checked before any Step: the name is looked up inside SetEase, not when the tween starts to
    // run.
    EXPECT_TRUE(Logged(LogLevel::Warning, "Unknown easing Wobbly; OutQuad is used"));
    Step(30);
    EXPECT_NEAR(a->Local().position.x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItBegins) {
    GameObject* g = Obj();
    Tween::LocalMoveX(g, 10.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    g->SetLocalPosition({4, 0});  // moved before the delay is over: the tween starts from here
    // 30 frames use up exactly the delay, so the object still stands where it was put by hand.
    Step(30);
    EXPECT_FLOAT_EQ(g->Local().position.x, 4.f);
    // Half of the 0.5 s run: 4 + (10 - 4) * 0.5 = 7. A start value taken when the tween was made
    // would give 5 here.
    Step(15);
    EXPECT_NEAR(g->Local().position.x, 7.f, 1e-3f);
    Step(15);
    EXPECT_FLOAT_EQ(g->Local().position.x, 10.f);
}

TEST_F(TweenTest, ZeroDurationJumpsOnTheFrameItWasMade) {
    GameObject* g = Obj();
    bool done = false;
    // A tween without length still waits for the next frame; that one Step both writes the end
    // value to the two axes and runs the callback.
    Tween::Scale(g, 3.f, 0.f).OnComplete([&] { done = true; });
    Step(1);
    EXPECT_EQ(g->Local().scale, (Vec2{3, 3}));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* a = Obj();
    GameObject* b = Obj();
    bool aDone = false;
    Tween::LocalMoveX(a, 10.f, 1.f).OnComplete([&] { aDone = true; });
    Tween::Scale(a, 2.f, 1.f);
    Tween::LocalMoveX(b, 10.f, 1.f);
    Step(10);
    float stoppedAt = a->Local().position.x;
    // The count covers both tweens on a, whatever property they drive. Without the second argument
    // the values stay where they are and OnComplete is not run.
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    // Long enough for b to finish its second, which shows that the kill left it running.
    Step(60);
    EXPECT_FLOAT_EQ(a->Local().position.x, stoppedAt);
    EXPECT_FALSE(aDone);
    EXPECT_FLOAT_EQ(b->Local().position.x, 10.f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    GameObject* a = Obj();
    bool done = false;
    Tween::LocalMoveX(a, 10.f, 1.f).OnComplete([&] { done = true; });
    Step(5);
    // The end value and the callback are both due before Kill returns, since no Step follows. Only
    // 5 of the 60 frames had run.
    Tween::Kill(a, true);
    EXPECT_FLOAT_EQ(a->Local().position.x, 10.f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillByRectTransformReachesTheObjectsTweens) {
    GameObject* g = Obj();
    auto* rt = RectTransform::Of(g);
    Tween::AnchorPos(rt, {100, 0}, 1.f);
    Tween::Scale(g, 2.f, 1.f);
    // One tween was started on the RectTransform and the other on its GameObject. Both are
    // counted, so a component and its owner stand for the same target.
    EXPECT_EQ(Tween::Kill(rt), 2);
}

TEST_F(TweenTest, RealTimeRunsAtTimeScaleZeroWhileGameTimeStandsStill) {
    GameObject* game = Obj();
    GameObject* real = Obj();
    bool gameDone = false, realDone = false;
    Time::SetTimeScale(0);
    Tween::LocalMoveX(game, 1.f, 0.5f).OnComplete([&] { gameDone = true; });
    Tween::LocalMoveX(real, 1.f, 0.5f).SetRealTime().OnComplete([&] { realDone = true; });
    // 0.5 s is 30 frames; the extra one keeps rounding in the summed frame times from deciding the
    // result.
    Step(31);
    EXPECT_FLOAT_EQ(game->Local().position.x, 0.f);
    EXPECT_FALSE(gameDone);
    EXPECT_FLOAT_EQ(real->Local().position.x, 1.f);
    EXPECT_TRUE(realDone);
    // The game-time tween was held, not dropped: once time runs again it finishes in its own 0.5
    // s.
    Time::SetTimeScale(1);
    Step(31);
    EXPECT_TRUE(gameDone);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
    GameObject* g = Obj();
    bool done = false;
    Tween::LocalMoveX(g, 1.f, 0.5f).OnComplete([&] { done = true; });
    Step(2);
    // Destroyed after 2 of 30 frames. The tween must notice that its target is gone, leave the
    // active list and log no error, and it must not report completion.
    GameObject::Destroy(g);
    Step(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(TweenTest, HandlesReadInactiveOnceDoneAndIgnoreCalls) {
    GameObject* g = Obj();
    Tween t = Tween::LocalMoveX(g, 1.f, 0.1f);
    EXPECT_TRUE(t.IsActive());
    // 0.1 s is 6 frames, so the tween is over by now while the handle t lives on.
    Step(10);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // nothing happens
    // Setters on a finished handle still return something to chain on, but must not restart the
    // tween or move the object.
    t.SetDelay(3).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(g->Local().position.x, 1.f);
}

TEST_F(TweenTest, PunchPeaksAtThePunchAndComesBackToTheStart) {
    GameObject* g = Obj();
    g->SetLocalScale({1, 1});
    Tween::PunchScale(g, {0.2f, 0.2f}, 0.5f, 10, 1.f);
    // Both start outside the range that the scale can reach, so the first frame replaces them.
    float peak = 0, low = 10;
    int frames = 0;
    // The frame limit turns a punch that fails to end into a failed count below instead of an
    // endless loop.
    while (Tween::IsTweening(g) && frames < 100) {
        Step(1);
        peak = std::max(peak, g->Local().scale.x);
        low = std::min(low, g->Local().scale.x);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    // The punch is added to the start value: 1 + 0.2 = 1.2.
    EXPECT_NEAR(peak, 1.2f, 0.01f);
    EXPECT_LT(low, 0.95f);  // swings back past the start (elasticity 1)
    EXPECT_FLOAT_EQ(g->Local().scale.x, 1.f);
    EXPECT_FLOAT_EQ(g->Local().scale.y, 1.f);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverSwingsBelowTheStart) {
    GameObject* g = Obj();
    Tween::PunchRotation(g, 90.f, 0.5f, 10, 0.f);
    // Starts at the resting rotation, so only a swing below it can lower this value.
    float low = 0;
    for (int i = 0; i < 31; ++i) {
        Step(1);
        low = std::min(low, g->Local().rotation);
    }
    EXPECT_GE(low, -1e-4f);
    EXPECT_FLOAT_EQ(g->Local().rotation, 0.f);
}

TEST_F(TweenTest, CatmullRomPathPassesThroughEveryWaypointAndEndsOnTheLast) {
    GameObject* g = Obj();
    std::vector<Vec2> pts{{0, 0}, {5, 5}, {10, 0}};
    Tween::Path(g, pts, 1.f, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    float closestToMiddle = 1e9f, highest = -1e9f;
    for (int i = 0; i < 61; ++i) {
        Step(1);
        closestToMiddle = std::min(closestToMiddle, Vec2::Distance(g->Position(), {5, 5}));
        highest = std::max(highest, g->Position().y);
    }
    // The position is sampled once a frame. The path is a little over 14 units long, so a frame
    // covers about 0.25, and the nearest sample may miss the waypoint by about half of that.
    EXPECT_LT(closestToMiddle, 0.2f);
    EXPECT_NEAR(highest, 5.f, 0.2f);
    EXPECT_EQ(g->Position(), (Vec2{10, 0}));
}

TEST_F(TweenTest, PathMovesAtEvenSpeedAlongItsLength) {
    GameObject* g = Obj();
    // A first leg of 1 and a second of 9: at a tenth of the time the object is at the corner.
    Tween::Path(g, {{1, 0}, {1, 9}}, 1.f, PathType::Linear).SetEase(Ease::Linear);
    Step(6);  // 0.1 s
    // The path sets out from the object's own position, (0, 0), which is not in the list. Sharing
    // the time equally between the two legs would leave x at 0.2 here.
    EXPECT_NEAR(g->Position().x, 1.f, 0.02f);
    EXPECT_NEAR(g->Position().y, 0.f, 0.02f);
}

TEST_F(TweenTest, FadesAndFillsTargetTheirComponents) {
    GameObject* g = Obj();
    auto* img = g->AddComponent<Image>();
    auto* group = g->AddComponent<CanvasGroup>();
    auto* sr = g->AddComponent<SpriteRenderer>();
    img->color.a = 0;
    group->alpha = 1;
    img->SetFillAmount(0);
    Tween::Fade(img, 1.f, 0.5f);
    Tween::Fade(group, 0.f, 0.5f);
    Tween::Fade(sr, 0.25f, 0.5f);
    Tween::FillAmount(img, 2.f, 0.5f);  // fill amounts stay within 0..1
    Step(31);
    EXPECT_FLOAT_EQ(img->color.a, 1.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(sr->color.a, 0.25f);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1.f);
    // Finished tweens no longer belong to their target, so there is nothing left to count.
    EXPECT_EQ(Tween::Kill(img), 0);  // all done
}

TEST_F(TweenTest, RelativeAndYoyoLoops) {
    GameObject* g = Obj();
    g->SetLocalPosition({2, 0});
    // Relative makes 3 an offset: the first loop runs from 2 to 5 and the second back again. Each
    // takes 0.5 s, and a fifth of the way back is 5 - 0.6 = 4.4.
    Tween::LocalMoveX(g, 3.f, 0.5f).SetRelative().SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    Step(36);  // 0.6 s: a fifth of the way back
    EXPECT_NEAR(g->Local().position.x, 4.4f, 0.01f);
    Step(24);
    EXPECT_FLOAT_EQ(g->Local().position.x, 2.f);
}

TEST_F(TweenTest, SequenceRunsAppendedTweensInTurnJoinedTogetherAndCallbacksInPlace) {
    GameObject* g = Obj();
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    // The timeline: the move takes 0 to 0.5 s, the joined scale starts with it and ends at 0.25 s,
    // the callback sits at 0.5 s, the interval lasts until 1 s and the last move until 1.5 s. A
    // join or callback therefore adds nothing to the duration.
    s.Append(Tween::LocalMoveX(g, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("move"); }))
        .Join(Tween::Scale(g, 2.f, 0.25f).OnComplete([&] { order.push_back("scale"); }))
        .AppendCallback([&] { order.push_back("call"); })
        .AppendInterval(0.5f)
        .Append(Tween::LocalMoveY(g, 1.f, 0.5f));
    s.OnComplete([&] { order.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Step(15);
    EXPECT_EQ(g->Local().scale, (Vec2{2, 2}));
    EXPECT_NEAR(g->Local().position.x, 0.5f, 1e-3f);
    Step(15);
    // The move's end and the appended callback fall on the same moment, 0.5 s; the tween's own
    // callback has to come first.
    EXPECT_EQ(order, (std::vector<std::string>{"scale", "move", "call"}));
    Step(30);
    EXPECT_NEAR(g->Local().position.y, 0.f, 1e-3f);  // the interval just ended
    Step(30);
    EXPECT_FLOAT_EQ(g->Local().position.y, 1.f);
    EXPECT_EQ(order.back(), "done");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillingASequenceStopsItsTweensAndTargetsDoNotReachInside) {
    GameObject* g = Obj();
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveX(g, 1.f, 1.f));
    EXPECT_EQ(Tween::Kill(g), 0);  // the sequence drives it; only the sequence's own target counts
    s.SetTarget(g);
    Step(10);
    // With a target of its own the sequence is found, and it counts as one whatever it holds.
    EXPECT_EQ(Tween::Kill(g), 1);
    float at = g->Local().position.x;
    Step(60);
    EXPECT_FLOAT_EQ(g->Local().position.x, at);
}

TEST_F(TweenTest, DelayedCallRespectsTimeAndItsTarget) {
    GameObject* g = Obj();
    int calls = 0;
    Tween::Delay(
        0.5f, [&] { ++calls; }, false, g);
    // Adding 10 instead of 1 lets the sum tell which of the two calls ran.
    Tween::Delay(
        0.5f, [&] { calls += 10; }, false, g);
    // One frame short of the 30 that make 0.5 s. The kill then has to cancel both pending calls,
    // as the last argument ties them to g.
    Step(29);
    EXPECT_EQ(calls, 0);
    Tween::Kill(g);
    Step(10);
    EXPECT_EQ(calls, 0);
    Tween::Delay(0.25f, [&] { ++calls; });
    Step(16);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Engine
