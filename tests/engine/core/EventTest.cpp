/*
 * Checks that an Event calls its subscribers correctly while the list changes under it. Handlers
 * may be member functions of components or of plain objects, or lambdas, and they may add, remove
 * or destroy during a raise. Invoke therefore has to cope with subscribers, and even the event
 * itself, disappearing midway.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Engine;

namespace {
struct Listener : Component {
    Event<int>* ev = nullptr;
    int sum = 0, calls = 0;
    void OnValue(int v) {
        sum += v;
        ++calls;
    }
    void OnceThenLeave(int v) {
        sum += v;
        ev->Remove(this, &Listener::OnceThenLeave);
    }
};
// Not a component, and its handler takes a const reference although the event carries an int by
// value.
struct Plain {
    int got = 0;
    void On(const int& v) { got += v; }
};
}  // namespace

class EventTest : public TestSupport::EngineFixture {};

TEST_F(EventTest, RemovedTheWayItWasAdded) {
    Event<int> ev;
    Plain p, q;
    ev.Add(&p, &Plain::On);
    ev.Add(&q, &Plain::On);
    ev.Invoke(2);
    ev.Remove(&p, &Plain::On);
    ev.Invoke(3);
    EXPECT_EQ(p.got, 2);
    // q heard both raises, 2 + 3; p left after the first.
    EXPECT_EQ(q.got, 5);
    ev.Remove(&p, &Plain::On);  // removing twice is harmless
    EXPECT_EQ(ev.Count(), 1);
}

TEST_F(EventTest, HandlersMayRemoveThemselvesWhileRaised) {
    Event<int> ev;
    auto* g = GameObject::Create("L");
    auto* a = g->AddComponent<Listener>();
    auto* b = g->AddComponent<Listener>();
    a->ev = b->ev = &ev;
    ev.Add(a, &Listener::OnceThenLeave);
    ev.Add(b, &Listener::OnValue);
    int late = 0;
    // Every raise adds one more inner handler. The one added in the first raise runs in the
    // second, while the one added in the second never runs, so late ends at 1.
    ev.Add([&](int) { ev.Add([&](int) { ++late; }); });
    ev.Invoke(1);
    ev.Invoke(1);
    EXPECT_EQ(a->sum, 1);
    EXPECT_EQ(b->sum, 2);
    EXPECT_EQ(late, 1);  // added during the first raise, called from the second
}

TEST_F(EventTest, DeadSubscriberIsDropped) {
    Event<int> ev;
    auto* g = GameObject::Create("L");
    auto* a = g->AddComponent<Listener>();
    ev.Add(a, &Listener::OnValue);
    GameObject::DestroyImmediate(g);
    ev.Invoke(5);  // must not call into the freed component
    EXPECT_EQ(ev.Count(), 0);
}

TEST_F(EventTest, AHandlerMayDestroyTheEventsOwner) {
    struct Owner : Component {
        Event<int> changed;
    };
    auto* g = GameObject::Create("Owner");
    auto* owner = g->AddComponent<Owner>();
    int after = 0;
    // g is captured by value, since the handler's call destroys the object that holds the event.
    owner->changed.Add([g](int) { GameObject::DestroyImmediate(g); });
    owner->changed.Add([&](int) { ++after; });
    owner->changed.Invoke(1);  // the event dies with its owner inside the first handler
    // Invoke must stop once the event is gone; going on to the second handler would read a freed
    // list.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(GameObject::Find("Owner"), nullptr);
}
