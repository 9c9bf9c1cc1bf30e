#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::MakeBox;
using TestSupport::MakeGround;

namespace {
std::uint64_t RunArena(int steps) {
    auto arena = TestSupport::MakeArena();
    for (int i = 0; i < steps; ++i) PhysicsSystem::Instance().Simulate(Time::FixedDeltaTime);
    auto bodies = arena.player.bodies;
    bodies.insert(bodies.end(), arena.enemy.bodies.begin(), arena.enemy.bodies.end());
    return TestSupport::PoseHash(bodies);
}

struct StepsInsideCallback : Component {
    void OnCollisionEnter2D(const Collision2D&) override { PhysicsSystem::Instance().Simulate(Time::FixedDeltaTime); }
};
}  // namespace

class PhysicsSystemTest : public TestSupport::EngineFixture {};

// Two 48-part rigs drive into each other for six seconds; the poses must come out bit for bit
// the same on every run. A change of this number means the simulation itself changed.
TEST_F(PhysicsSystemTest, GoldenDeterminism) {
    std::uint64_t first = RunArena(300);
    Runtime::Get().Reset();
    std::uint64_t second = RunArena(300);
    EXPECT_EQ(first, second);
#ifdef __EMSCRIPTEN__
    // WebAssembly runs the same Box2D source, but its C library's sinf, cosf and atan2f round
    // some results differently from glibc's: its own number, as fixed as the desktop one.
    EXPECT_EQ(first, 0x7a44abda687f9bd9ull) << std::hex << first;
#else
    EXPECT_EQ(first, 0x15b99aa4531cd9ceull) << std::hex << first;
#endif
}

TEST_F(PhysicsSystemTest, OneSystemRegistersOnFirstUseAndStepsWithGameTime) {
    EXPECT_EQ(Runtime::Get().FindSystem<PhysicsSystem>(), PhysicsSystem::Current());
    auto* box = MakeBox("Box", {0, 100});
    EXPECT_EQ(Runtime::Get().FindSystem<PhysicsSystem>(), &PhysicsSystem::Instance());
    // One second of frames at 60 a second is 50 fixed steps: g·dt²·(50·51/2) = 5.003 m.
    Step(60);
    EXPECT_NEAR(box->Position().y, 100 - 5.003f, 1e-3f);
    // Paused game time takes no steps.
    Time::SetTimeScale(0);
    float y = box->Position().y;
    Step(30);
    EXPECT_EQ(box->Position().y, y);
}

TEST_F(PhysicsSystemTest, SceneLoadMakesANewWorldAndKeptBodiesMoveIntoIt) {
    SceneManager::Register("Arena", [] {
        MakeGround();
        MakeBox("Crate", {0, 3});
    });
    SceneManager::Register("Empty", [] {});
    SceneManager::LoadScene("Arena");
    Step();
    Physics2D::SetGravity({0, 0});
    // Kept across loads: a body with a velocity, welded to another.
    auto* drone = MakeBox("Drone", {0, 10});
    drone->gameObject()->DontDestroyOnLoad();
    auto* pod = MakeBox("Pod", {1, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, drone->gameObject());
    pod->gameObject()->AddComponent<FixedJoint2D>()->SetConnectedBody(drone);
    drone->SetVelocity({1, 0});
    pod->SetVelocity({1, 0});
    Step(6);
    EXPECT_EQ(PhysicsSystem::Instance().Stats().bodies, 3);
    Vec2 velocity = drone->Velocity();

    SceneManager::LoadScene("Empty");
    Step();
    PhysicsStats s = PhysicsSystem::Instance().Stats();
    EXPECT_EQ(s.bodies, 2);
    EXPECT_EQ(s.joints, 1);
    EXPECT_EQ(s.colliders, 2);
    EXPECT_EQ(drone->Velocity(), velocity);
    EXPECT_EQ(Physics2D::Gravity(), Vec2(0, 0));  // settings outlive scenes
    float x = drone->Position().x;
    Step(30);
    EXPECT_NEAR(drone->Position().x, x + 0.5f, 0.03f);
    EXPECT_NEAR(Vec2::Distance(pod->Position(), drone->Position()), 1, 1e-3f);
}

TEST_F(PhysicsSystemTest, ResetRestoresTheDefaultSettings) {
    Physics2D::SetGravity({1, 2});
    Physics2D::IgnoreLayerCollision(3, 4);
    PhysicsSystem::Instance().SetIterations(20, 10);
    Runtime::Get().Reset();
    EXPECT_EQ(Physics2D::Gravity(), Vec2(0, -9.81f));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4));
    EXPECT_EQ(PhysicsSystem::Instance().Settings().velocityIterations, 10);
    EXPECT_EQ(PhysicsSystem::Instance().Settings().positionIterations, 3);
    EXPECT_EQ(PhysicsSystem::Instance().Stats().bodies, 0);
}

TEST_F(PhysicsSystemTest, StepFromInsideACallbackIsRefused) {
    MakeGround()->gameObject()->AddComponent<StepsInsideCallback>();
    MakeBox("Box", {0, 1});
    Step(60);
    EXPECT_EQ(log->Count(LogLevel::Error, "Physics can't step from inside a physics callback"), 1);
}

TEST_F(PhysicsSystemTest, StatsCountWhatIsInTheWorld) {
    MakeGround();
    auto* a = MakeBox("A", {0, 0.5f});
    auto* b = MakeBox("B", {0, 1.5f});
    b->gameObject()->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}});
    a->gameObject()->AddComponent<HingeJoint2D>();
    Step(120);
    PhysicsStats s = PhysicsSystem::Instance().Stats();
    EXPECT_EQ(s.bodies, 2);
    EXPECT_EQ(s.colliders, 4);
    EXPECT_EQ(s.shapes, 5);  // the notched polygon is two shapes
    EXPECT_EQ(s.joints, 1);
    EXPECT_GE(s.contacts, 2);
}
