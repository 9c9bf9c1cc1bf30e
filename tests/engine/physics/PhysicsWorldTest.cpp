#include <gtest/gtest.h>

#include <functional>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::CallbackRecorder;
using TestSupport::MakeBox;
using TestSupport::MakeGround;
using TestSupport::PhysicsSteps;

namespace {

// Runs a given reaction on collision enter (a copy of it, since it may destroy this component).
struct OnEnter : Component {
    std::function<void(OnEnter*, const Collision2D&)> act;
    int calls = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++calls;
        auto f = act;
        if (f) f(this, c);
    }
};

// Hears trigger stays and nothing else.
struct TriggerStayCounter : Component {
    int stays = 0;
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
};

std::vector<std::string> Kinds(const CallbackRecorder* r) {
    std::vector<std::string> out;
    for (auto& e : r->entries)
        if (out.empty() || out.back() != e.what) out.push_back(e.what);
    return out;
}
}  // namespace

class PhysicsWorldTest : public TestSupport::EngineFixture {};

TEST_F(PhysicsWorldTest, TriggerEntersStaysEveryStepAndExitsOnBothSides) {
    Physics2D::SetGravity({0, 0});
    auto* zone = GameObject::Create("Zone");
    auto* zoneBox = zone->AddComponent<BoxCollider2D>();
    zoneBox->SetSize({2, 2});
    zoneBox->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<CallbackRecorder>();
    // The mover's collider sits on a child: the child and the body's object both hear.
    auto* mover = MakeBox("Mover", {-3, 0}, {0.1f, 0.1f});
    auto* moverLog = mover->gameObject()->AddComponent<CallbackRecorder>();
    auto* probe = GameObject::Create("Probe", mover->gameObject());
    auto* probeBox = probe->AddComponent<BoxCollider2D>();
    probeBox->SetSize({0.5f, 0.5f});
    auto* probeLog = probe->AddComponent<CallbackRecorder>();
    mover->SetVelocity({5, 0});
    mover->GetComponent<BoxCollider2D>()->SetEnabled(false);

    int overlappingSteps = 0;
    for (int i = 0; i < 60; ++i) {
        PhysicsSteps(1);
        overlappingSteps += zoneBox->IsTouching(probeBox);
    }
    EXPECT_GT(overlappingSteps, 20);  // 2.5 m of overlap at 5 m/s is about 25 steps
    for (auto* r : {zoneLog, moverLog, probeLog}) {
        EXPECT_EQ(Kinds(r), (std::vector<std::string>{"TriggerEnter", "TriggerStay", "TriggerExit"}));
        EXPECT_EQ(r->Count("TriggerEnter"), 1);
        EXPECT_EQ(r->Count("TriggerStay"), overlappingSteps - 1);
        EXPECT_EQ(r->Count("TriggerExit"), 1);
    }
    EXPECT_EQ(zoneLog->entries.front().other, probeBox);
    EXPECT_EQ(moverLog->entries.front().other, zoneBox);
    EXPECT_EQ(probeLog->entries.back().other, zoneBox);
}

TEST_F(PhysicsWorldTest, CollisionEnterCarriesPointsNormalAndImpactSeenFromEachSide) {
    auto* groundBox = MakeGround();
    auto* groundLog = groundBox->gameObject()->AddComponent<CallbackRecorder>();
    auto* box = MakeBox("Box", {0.2f, 2.5f});
    auto* boxCollider = box->GetComponent<BoxCollider2D>();
    auto* boxLog = box->gameObject()->AddComponent<CallbackRecorder>();
    Step(60);

    ASSERT_GE(boxLog->entries.size(), 2u);
    const Collision2D& hit = boxLog->entries.front().collision;
    EXPECT_EQ(boxLog->entries.front().what, "CollisionEnter");
    EXPECT_EQ(hit.collider, groundBox);
    EXPECT_EQ(hit.rigidbody, nullptr);  // the ground has no body
    EXPECT_EQ(hit.gameObject, groundBox->gameObject());
    EXPECT_EQ(hit.otherCollider, boxCollider);
    EXPECT_EQ(hit.otherRigidbody, box);
    ASSERT_EQ(hit.contactCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(hit.GetContact(i).point.y, 0, 0.05f);
        EXPECT_NEAR(std::fabs(hit.GetContact(i).point.x - 0.2f), 0.5f, 0.02f);
        EXPECT_NEAR(hit.GetContact(i).normal.y, 1, 1e-4f);  // from the ground towards the box
        EXPECT_GT(hit.GetContact(i).normalImpulse, 0);
    }
    // Dropped 2 m: it hits at about √(2·g·2) = 6.26 m/s; the ground sees the box coming down.
    EXPECT_NEAR(hit.relativeVelocity.y, 6.26f, 0.3f);
    const Collision2D& felt = groundLog->entries.front().collision;
    EXPECT_EQ(felt.collider, boxCollider);
    EXPECT_EQ(felt.rigidbody, box);
    EXPECT_NEAR(felt.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_NEAR(felt.relativeVelocity.y, -6.26f, 0.3f);

    // Resting, it stays every step; lifted, it leaves with no contact points.
    EXPECT_EQ(boxLog->entries.back().what, "CollisionStay");
    int staysBefore = boxLog->Count("CollisionStay");
    PhysicsSteps(5);
    EXPECT_EQ(boxLog->Count("CollisionStay"), staysBefore + 5);
    box->SetPosition({0, 5});
    PhysicsSteps(1);
    EXPECT_EQ(boxLog->entries.back().what, "CollisionExit");
    EXPECT_EQ(boxLog->entries.back().collision.contactCount, 0);
    EXPECT_EQ(groundLog->entries.back().what, "CollisionExit");
    EXPECT_EQ(Kinds(boxLog), (std::vector<std::string>{"CollisionEnter", "CollisionStay", "CollisionExit"}));
}

// A stay reaches every component with a stay hook on either side, however the other side
// listens, including one added while the touch goes on; components without it hear nothing.
TEST_F(PhysicsWorldTest, StaysReachTheirListenersOnEitherSideAndOnesAddedWhileTouching) {
    auto* groundBox = MakeGround();
    auto* groundLog = groundBox->gameObject()->AddComponent<CallbackRecorder>();
    // The crate's shape sits on a child; the body's object has hooks for other things only.
    auto* crate = GameObject::Create("Crate");
    crate->SetLocalPosition({0, 0.5f});
    auto* rb = crate->AddComponent<Rigidbody2D>();
    auto* enterOnly = crate->AddComponent<OnEnter>();
    auto* triggerOnly = crate->AddComponent<TriggerStayCounter>();
    auto* shell = GameObject::Create("Shell", crate);
    auto* shellBox = shell->AddComponent<BoxCollider2D>();
    PhysicsSteps(10);
    EXPECT_EQ(enterOnly->calls, 1);
    EXPECT_EQ(triggerOnly->stays, 0);
    EXPECT_EQ(Kinds(groundLog), (std::vector<std::string>{"CollisionEnter", "CollisionStay"}));
    const int groundStays = groundLog->Count("CollisionStay");
    EXPECT_GE(groundStays, 8);
    const Collision2D& felt = groundLog->entries.back().collision;
    EXPECT_EQ(felt.collider, shellBox);
    EXPECT_EQ(felt.rigidbody, rb);
    ASSERT_EQ(felt.contactCount, 2);
    EXPECT_NEAR(felt.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_GT(felt.GetContact(0).normalImpulse + felt.GetContact(1).normalImpulse, 0);

    // Heard on the body's object although the shape is on its child.
    auto* late = crate->AddComponent<CallbackRecorder>();
    PhysicsSteps(4);
    EXPECT_EQ(late->Count("CollisionStay"), 4);
    ASSERT_FALSE(late->entries.empty());
    EXPECT_EQ(late->entries.back().collision.collider, groundBox);
    EXPECT_EQ(late->entries.back().collision.otherCollider, shellBox);
    EXPECT_NEAR(late->entries.back().collision.GetContact(0).normal.y, 1, 1e-4f);
    EXPECT_EQ(groundLog->Count("CollisionStay"), groundStays + 4);
    EXPECT_EQ(triggerOnly->stays, 0);

    // With the ground's listener gone, the crate's side alone still hears.
    GameObject::Destroy(groundLog);
    Step(1);
    const int lateStays = late->Count("CollisionStay");
    PhysicsSteps(3);
    EXPECT_EQ(late->Count("CollisionStay"), lateStays + 3);
}

// Where no component at all listens for stays, a listener that comes later hears every step of
// a touch that began before it; so does the next one, on the other side, after it went.
TEST_F(PhysicsWorldTest, StaysStartWhenTheFirstListenerComesToAWorldWhereNoneListened) {
    auto* groundBox = MakeGround();
    auto* crate = MakeBox("Crate", {0, 0.5f});
    auto* enterOnly = crate->gameObject()->AddComponent<OnEnter>();
    PhysicsSteps(10);
    EXPECT_EQ(enterOnly->calls, 1);

    auto* late = groundBox->gameObject()->AddComponent<CallbackRecorder>();
    PhysicsSteps(3);
    EXPECT_EQ(Kinds(late), (std::vector<std::string>{"CollisionStay"}));
    EXPECT_EQ(late->Count("CollisionStay"), 3);
    EXPECT_EQ(late->entries.back().collision.collider, crate->gameObject()->GetComponent<BoxCollider2D>());
    EXPECT_EQ(late->entries.back().collision.rigidbody, crate);

    GameObject::Destroy(late);
    Step(1);
    auto* again = crate->gameObject()->AddComponent<CallbackRecorder>();
    PhysicsSteps(2);
    EXPECT_EQ(again->Count("CollisionStay"), 2);
    EXPECT_EQ(again->entries.back().collision.collider, groundBox);
    EXPECT_EQ(enterOnly->calls, 1);
}

TEST_F(PhysicsWorldTest, TriggerStaysWhileABodySleepsInIt) {
    MakeGround();
    auto* zone = GameObject::Create("Zone");
    zone->SetLocalPosition({0, 1});
    auto* zoneBox = zone->AddComponent<BoxCollider2D>();
    zoneBox->SetSize({4, 2});
    zoneBox->SetTrigger(true);
    auto* log = zone->AddComponent<CallbackRecorder>();
    auto* box = MakeBox("Box", {0, 0.5f});
    Step(120);
    ASSERT_FALSE(box->IsAwake());
    int stays = log->Count("TriggerStay");
    PhysicsSteps(10);
    EXPECT_EQ(log->Count("TriggerStay"), stays + 10);
}

// Whatever a collision callback destroys or switches off, stepping goes on safely and the
// survivors hear the matching exits.
TEST_F(PhysicsWorldTest, CallbacksMayDestroyBodiesJointsAndThemselves) {
    enum class Act {
        DestroyOtherNow,
        DestroyOtherLater,
        DestroySelfNow,
        DestroyOtherCollider,
        DestroyOtherBody,
        DeactivateOther,
        DestroyWeldedNow,
        BuildInCallback
    };
    const Act acts[] = {Act::DestroyOtherNow,  Act::DestroyOtherLater, Act::DestroySelfNow,   Act::DestroyOtherCollider,
                        Act::DestroyOtherBody, Act::DeactivateOther,   Act::DestroyWeldedNow, Act::BuildInCallback};
    for (Act act : acts) {
        Runtime::Get().Reset();
        auto* ground = MakeGround();
        auto* groundLog = ground->gameObject()->AddComponent<CallbackRecorder>();
        std::vector<Ref<Rigidbody2D>> boxes;
        for (int i = 0; i < 6; ++i) {
            auto* b = MakeBox("Box" + std::to_string(i), {float(i % 3) * 0.3f, 1 + 1.2f * float(i)});
            boxes.emplace_back(b);
            if (act == Act::DestroyWeldedNow && i % 2 == 1) {
                auto* w = b->gameObject()->AddComponent<FixedJoint2D>();
                w->SetConnectedBody(boxes[static_cast<std::size_t>(i - 1)].Get());
            }
            auto* reaction = b->gameObject()->AddComponent<OnEnter>();
            reaction->act = [act, ground](OnEnter* self, const Collision2D& c) {
                GameObject* other = c.gameObject;
                GameObject* me = self->gameObject();
                switch (act) {
                    case Act::DestroyOtherNow:
                        if (other != ground->gameObject()) GameObject::DestroyImmediate(other);
                        break;
                    case Act::DestroyOtherLater:
                        if (other != ground->gameObject()) GameObject::Destroy(other);
                        break;
                    case Act::DestroySelfNow:
                        GameObject::DestroyImmediate(me);
                        break;
                    case Act::DestroyOtherCollider:
                        if (other != ground->gameObject()) GameObject::Destroy(c.collider);
                        break;
                    case Act::DestroyOtherBody:
                        if (c.rigidbody) GameObject::Destroy(c.rigidbody);
                        break;
                    case Act::DeactivateOther:
                        if (other != ground->gameObject()) other->SetActive(false);
                        break;
                    case Act::DestroyWeldedNow:
                        if (other == ground->gameObject()) GameObject::DestroyImmediate(me);
                        break;
                    case Act::BuildInCallback: {
                        auto* extra = MakeBox("Extra", me->Position() + Vec2{0, 3}, {0.3f, 0.3f});
                        extra->gameObject()->AddComponent<HingeJoint2D>()->SetConnectedBody(c.otherRigidbody);
                        break;
                    }
                }
            };
        }
        Step(60 * 4);
        int alive = 0;
        for (auto& b : boxes) alive += b && b->gameObject()->ActiveInHierarchy();
        // Every enter on the ground was matched by an exit once its box went.
        int enters = groundLog->Count("CollisionEnter"), exits = groundLog->Count("CollisionExit");
        switch (act) {
            case Act::DestroySelfNow:
            case Act::DestroyWeldedNow:
                EXPECT_EQ(alive, 0) << int(act);
                EXPECT_EQ(enters, exits) << int(act);
                break;
            case Act::DestroyOtherBody: {
                // Boxes that lost their body keep their shapes, now static ones.
                int bodiless = 0;
                for (auto& b : boxes) bodiless += !b;
                EXPECT_GT(bodiless, 0);
                EXPECT_EQ(PhysicsSystem::Instance().Stats().colliders, 7);
                break;
            }
            case Act::BuildInCallback:
                EXPECT_EQ(alive, 6);
                EXPECT_GT(PhysicsSystem::Instance().Stats().joints, 0);
                break;
            case Act::DestroyOtherCollider: {
                int bare = 0;
                for (auto& b : boxes) bare += !b->GetComponent<BoxCollider2D>();
                EXPECT_GT(bare, 0);
                EXPECT_LT(bare, 6);
                break;
            }
            default:
                EXPECT_LT(alive, 6) << int(act);
                EXPECT_GT(alive, 0) << int(act);
                break;
        }
        // An exit whose other side was freed names nobody.
        if (act == Act::DestroySelfNow || act == Act::DestroyWeldedNow) {
            for (auto& e : groundLog->entries) {
                if (e.what == "CollisionExit") {
                    EXPECT_EQ(e.other, nullptr);
                }
            }
        }
        PhysicsSteps(20);
    }
}

TEST_F(PhysicsWorldTest, BothSidesOfAPairFreedInTheFirstCallbackAreNotCalledAgain) {
    auto* groundBox = MakeGround();
    auto* killer = groundBox->gameObject()->AddComponent<OnEnter>();
    auto* box = MakeBox("Box", {0, 1});
    auto* victim = box->gameObject()->AddComponent<OnEnter>();
    killer->act = [](OnEnter*, const Collision2D& c) { GameObject::DestroyImmediate(c.gameObject); };
    victim->act = [](OnEnter* self, const Collision2D&) { GameObject::DestroyImmediate(self->gameObject()); };
    Ref<OnEnter> victimRef(victim);
    Step(60);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(killer->calls, 1);
    EXPECT_EQ(PhysicsSystem::Instance().Stats().bodies, 0);
}

TEST_F(PhysicsWorldTest, SideThatLeftTheSimulationHearsNoMoreEnters) {
    // A bar lands on two posts in one step; the first hit sends it back to its pool.
    MakeBox("PostA", {-1, 0}, {0.5f, 1}, RigidbodyType2D::Static);
    MakeBox("PostB", {1, 0}, {0.5f, 1}, RigidbodyType2D::Static);
    auto* logA = GameObject::Find("PostA")->AddComponent<CallbackRecorder>();
    auto* logB = GameObject::Find("PostB")->AddComponent<CallbackRecorder>();
    auto* bar = MakeBox("Bar", {0, 1}, {3, 0.2f});
    auto* barHits = bar->gameObject()->AddComponent<OnEnter>();
    barHits->act = [](OnEnter* self, const Collision2D&) { self->gameObject()->SetActive(false); };
    Step(60);
    EXPECT_EQ(barHits->calls, 1);
    EXPECT_EQ(logA->Count("CollisionEnter") + logB->Count("CollisionEnter"), 2);
    EXPECT_EQ(logA->Count("CollisionExit") + logB->Count("CollisionExit"), 2);
    // The pooled bar still existed, so the posts' exits name it.
    EXPECT_EQ(logA->entries.back().other, bar->GetComponent<BoxCollider2D>());
}

TEST_F(PhysicsWorldTest, ObjectMarkedForDestructionLeavesAtTheNextStep) {
    MakeGround();
    auto* lower = MakeBox("Lower", {0, 0.5f});
    auto* upper = MakeBox("Upper", {0, 1.5f});
    Step(60);
    float rest = upper->Position().y;
    ASSERT_NEAR(rest, 1.5f, 0.04f);
    auto* upperLog = upper->gameObject()->AddComponent<CallbackRecorder>();
    GameObject::Destroy(lower->gameObject());
    // One long frame of five steps: the lower box is gone from the first of them on.
    Step(1, 0.1);
    ASSERT_EQ(upperLog->Count("CollisionExit"), 1);
    EXPECT_EQ(upperLog->entries.front().what, "CollisionExit");
    EXPECT_LT(upper->Position().y, rest - 0.03f);  // falling into the place the lower box left
}
