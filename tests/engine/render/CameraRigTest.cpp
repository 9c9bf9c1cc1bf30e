/*
 * Checks how a camera brain picks a virtual camera and moves the real camera to match it. The
 * fixture puts a Camera and a CameraBrain on one object; the tests add virtual cameras, advance
 * frames with Step and read the position and size the real camera ends up with. Changes to
 * priority, targets or noise gain show on the camera after a Step, whereas ChooseLive can be asked
 * directly.
 */
#include "engine/render/CameraRig.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace Engine {
namespace {

// The 1600 x 900 screen gives the 16:9 shape that the group framing numbers depend on. Its size is
// set through a static call, so TearDown puts 1280 x 720 back for whatever runs next.
class CameraRigTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1600, 900);
        GameObject* g = GameObject::Create("Camera");
        camera = g->AddComponent<Camera>();
        brain = g->AddComponent<CameraBrain>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::SetSize(1280, 720);
    }
    VirtualCamera* VCam(const char* name, Vec2 at, int priority, float size) {
        GameObject* g = GameObject::Create(name);
        g->SetPosition(at);
        auto* v = g->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->orthographicSize = size;
        return v;
    }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheHighestPriorityTakesOverWithAShortBlend) {
    VirtualCamera* start = VCam("Start", {0, 0}, 10, 5);
    VirtualCamera* fight = VCam("Fight", {10, 0}, 0, 8);
    // With no camera live before it, the first one is taken at once, without a blend.
    Step();
    EXPECT_EQ(brain->ActiveCamera(), start);
    EXPECT_EQ(camera->gameObject()->Position(), (Vec2{0, 0}));
    start->priority = 0;
    fight->priority = 10;
    Step(15);  // a quarter second into a half second blend
    EXPECT_TRUE(brain->IsBlending());
    float x = camera->gameObject()->Position().x;
    EXPECT_GT(x, 2);
    EXPECT_LT(x, 8);
    EXPECT_GT(camera->orthographicSize, 5);
    EXPECT_LT(camera->orthographicSize, 8);
    // 35 steps at 60 a second make about 0.58 s, past the half second of the blend, so the values
    // must now be exact.
    Step(20);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(camera->gameObject()->Position(), (Vec2{10, 0}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
}

TEST_F(CameraRigTest, AmongEqualPrioritiesTheLastEnabledIsLive) {
    VirtualCamera* a = VCam("A", {0, 0}, 5, 5);
    VirtualCamera* b = VCam("B", {1, 0}, 5, 5);
    EXPECT_EQ(CameraBrain::ChooseLive(), b);
    // Enabling again counts as the latest enabling, so a overtakes b although it was created
    // first.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(CameraBrain::ChooseLive(), a);
}

TEST_F(CameraRigTest, AGroupViewFramesEveryMemberAndForgetsDestroyedOnes) {
    GameObject* left = GameObject::Create("Left");
    GameObject* right = GameObject::Create("Right");
    left->SetPosition({-10, 0});
    right->SetPosition({6, 2});
    auto* group = GameObject::Create("Group")->AddComponent<TargetGroup>();
    group->AddMember(left, 0.5f, 3);
    group->AddMember(right, 0.5f, 3);
    VirtualCamera* v = VCam("Fight", {0, 0}, 10, 5);
    v->followGroup = group;
    // Without damping a single Step brings the camera to its goal, so the position can be compared
    // closely.
    v->damping = 0;
    Step();
    // The box: x -13..9 (22 wide), y -3..5. 22 wide at 16:9 needs 6.1875 half height; / 0.8.
    EXPECT_NEAR(camera->gameObject()->Position().x, -2, 1e-3f);
    EXPECT_NEAR(camera->gameObject()->Position().y, 1, 1e-3f);
    // The width decides here: a height of 8 needs a half height of only 4, less than 6.1875. The
    // result is about 7.73, which shows x from about -15.75 to 11.75 and leaves room around the
    // box.
    EXPECT_NEAR(camera->orthographicSize, 22.f / (16.f / 9) / 2 / 0.8f, 1e-3f);
    Rect view = camera->WorldBounds();
    EXPECT_LT(view.x, -13);
    EXPECT_GT(view.x + view.w, 9);
    GameObject::Destroy(left);
    Step();
    EXPECT_EQ(group->Targets().size(), 1u);
    EXPECT_NEAR(camera->gameObject()->Position().x, 6, 1e-3f);
}

TEST_F(CameraRigTest, NoiseShakesTheViewOnlyWhileItsGainIsUp) {
    VirtualCamera* v = VCam("Fight", {0, 0}, 10, 5);
    auto* noise = v->gameObject()->AddComponent<CameraNoise>();
    noise->amplitudeGain = 0;
    Step(10);
    EXPECT_EQ(camera->gameObject()->Position(), (Vec2{0, 0}));
    noise->amplitudeGain = 1;
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        // A single frame of noise may lie near zero, so the largest offset of 30 frames is
        // compared.
        most = std::max(most, camera->gameObject()->Position().Length());
    }
    EXPECT_GT(most, 0.02f);
    EXPECT_LE(most, noise->positionAmplitude.Length() + 1e-4f);
    noise->amplitudeGain = 0;
    Step();
    EXPECT_EQ(camera->gameObject()->Position(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(camera->gameObject()->Rotation(), 0);
}

TEST_F(CameraRigTest, FollowingIsDampedAndStandsStillWhenPaused) {
    GameObject* target = GameObject::Create("Target");
    VirtualCamera* v = VCam("Follow", {0, 0}, 10, 5);
    v->follow = target;
    v->damping = 0.5f;
    Step();
    target->SetPosition({10, 0});
    // A tenth of a second against a damping of 0.5: the camera has set off but must not have
    // arrived.
    Step(6);
    float x = camera->gameObject()->Position().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 9);
    // At time scale 0 the steps still run, but no game time passes for the damping to use.
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_FLOAT_EQ(camera->gameObject()->Position().x, x);
    Time::SetTimeScale(1);
    Step(60);
    EXPECT_NEAR(camera->gameObject()->Position().x, 10, 0.01f);
}

}  // namespace
}  // namespace Engine
