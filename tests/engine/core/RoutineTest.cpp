/*
 * Runs coroutines owned by a component through simulated frames and judges how far they got by the
 * strings they append to the component's trace. StartRoutine runs the body up to its first wait,
 * and each Step then advances the clocks that the waits depend on. Changing the time scale between
 * steps separates waits on game time from waits on real time.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Engine;

namespace {
struct Host : Component {
    std::vector<std::string> trace;
    Routine Waits() {
        trace.push_back("start");
        co_await NextFrame();
        trace.push_back("frame");
        co_await WaitSeconds(0.5);
        trace.push_back("game");
        co_await WaitRealtime(0.5);
        trace.push_back("real");
    }
    Routine Child() {
        co_await WaitSeconds(0.1);
        trace.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        trace.push_back("parent");
    }
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
};
}  // namespace

class RoutineTest : public TestSupport::EngineFixture {};

TEST_F(RoutineTest, EveryWaitKind) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    auto handle = h->StartRoutine(h->Waits());
    EXPECT_EQ(h->trace, std::vector<std::string>{"start"});  // ran at once up to its first wait
    Step();
    EXPECT_EQ(h->trace.back(), "frame");
    Time::SetTimeScale(0);
    // Sixty frames are a full second of real time, twice the 0.5 s wait, yet none of it counts as
    // game time.
    Step(60);
    EXPECT_EQ(h->trace.back(), "frame");  // game time stands still at scale 0
    Time::SetTimeScale(1);
    Step(30);
    EXPECT_EQ(h->trace.back(), "game");
    Time::SetTimeScale(0);
    Step(31);
    EXPECT_EQ(h->trace.back(), "real");  // real time runs whatever the scale
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    h->StartRoutine(h->Parent());
    Step(3);
    EXPECT_TRUE(h->trace.empty());
    // The child waits 0.1 s, six frames at 60 a second: three frames fall short, eight in total
    // pass it.
    Step(5);
    EXPECT_EQ(h->trace, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, StopsByHandleOnDeactivationAndOnDestruction) {
    auto* g = GameObject::Create("H");
    auto* h = g->AddComponent<Host>();
    auto r = h->StartRoutine(h->Forever());
    Step(2);
    h->StopRoutine(r);
    // Taken after the stop, so ticks from the earlier frames do not count as a failure.
    auto n = h->trace.size();
    Step(2);
    EXPECT_EQ(h->trace.size(), n);

    h->StartRoutine(h->Forever());
    g->SetActive(false);
    g->SetActive(true);
    // Reactivating the object must not revive the routine that deactivation ended.
    n = h->trace.size();
    Step(2);
    EXPECT_EQ(h->trace.size(), n);

    auto r2 = h->StartRoutine(h->Forever());
    GameObject::Destroy(g);
    Step(2);
    EXPECT_FALSE(r2.Running());
    EXPECT_EQ(Runtime::Get().Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    auto* g = GameObject::Create("H");
    auto* h = g->AddComponent<Host>();
    g->SetActive(false);
    auto r = h->StartRoutine(h->Forever());
    EXPECT_FALSE(r.Running());
    EXPECT_TRUE(h->trace.empty());
}
