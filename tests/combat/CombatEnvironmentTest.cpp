/*
 * Checks the arena: start markers, side borders that creep inwards, spikes that slide out after a
 * safe time, and the background picture. MakeArena builds two borders facing each other and two
 * markers, and keeps the borders in left and right for the tests. BeginPlay starts the movement
 * and EndPlay stops it and withdraws the spikes, while ToggleDeadTriggerMovement pauses only the
 * movement. Step drives the clock for all of it.
 */
#include "combat/CombatEnvironment.h"

#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Kordan::CombatEnvironment;
using Kordan::EnvironmentSideBorder;

namespace {

class CombatEnvironmentTest : public TestSupport::EngineFixture {
protected:
    EnvironmentSideBorder* MakeBorder(const char* name, Vec2 pos, Vec2 speed) {
        auto* g = GameObject::Create(name);
        // Kept inactive until the colliders, spike range and speed are set, so that activation at
        // the end finds a complete border.
        g->SetActive(false);
        g->SetLocalPosition(pos);
        auto* side = g->AddComponent<BoxCollider2D>();
        auto* spikesObj = GameObject::Create("Spikes", g);
        spikesObj->SetLocalPosition({0, 0});
        auto* spikes = spikesObj->AddComponent<BoxCollider2D>();
        spikes->SetTrigger(true);
        spikesObj->SetActive(false);
        auto* b = g->AddComponent<EnvironmentSideBorder>();
        b->SideCollider = side;
        b->Spikes = spikes;
        // x is the local position when out and y when withdrawn: here the spikes slide from 0 to
        // 0.5 and back.
        b->SpikesEnableDisableXPos = {0.5f, 0};
        b->MoveSpeed = speed;
        g->SetActive(true);
        return b;
    }
    CombatEnvironment* MakeArena() {
        auto* env = GameObject::Create("Env")->AddComponent<CombatEnvironment>();
        // The speeds have opposite signs, so the borders close in on the middle.
        left = MakeBorder("Left", {-10, 0}, {0.5f, 0});
        right = MakeBorder("Right", {10, 0}, {-0.5f, 0});
        env->SideBorders = {left, right};
        for (float x : {-4.f, 4.f}) {
            auto* m = GameObject::Create("Start");
            m->SetLocalPosition({x, 1.5f});
            env->PlayerPositions.emplace_back(m);
        }
        return env;
    }
    EnvironmentSideBorder* left = nullptr;
    EnvironmentSideBorder* right = nullptr;
};

TEST_F(CombatEnvironmentTest, StartMarkersByIndexAndZeroPastTheList) {
    auto* env = MakeArena();
    EXPECT_EQ(env->GetPlayerPos(0), Vec2(-4, 1.5f));
    EXPECT_EQ(env->GetPlayerPos(1), Vec2(4, 1.5f));
    EXPECT_EQ(env->GetPlayerPos(2), Vec2());
    EXPECT_EQ(env->GetPlayerPos(-1), Vec2());
    // The list keeps its second entry, but the marker behind it is gone; a valid index must then
    // give zero, just like one out of range.
    GameObject::DestroyImmediate(env->PlayerPositions[1].Get());
    EXPECT_EQ(env->GetPlayerPos(1), Vec2());
}

TEST_F(CombatEnvironmentTest, BordersMoveOnlyWhileToldAndNeverWithoutSpeed) {
    auto* env = MakeArena();
    auto* still = MakeBorder("Still", {0, 5}, {0, 0});
    env->SideBorders.emplace_back(still);
    // Sixty steps make one second, enough for 0.5 m at this speed, yet nothing may move before
    // BeginPlay.
    Step(60);
    EXPECT_EQ(left->gameObject()->Position(), Vec2(-10, 0));

    env->BeginPlay();
    Step(60);
    EXPECT_NEAR(left->gameObject()->Position().x, -9.5f, 1e-3f);
    EXPECT_NEAR(right->gameObject()->Position().x, 9.5f, 1e-3f);
    EXPECT_EQ(still->gameObject()->Position(), Vec2(0, 5));
    // The flag tells that movement is switched on, not that the border changes place: it is set
    // even at zero speed.
    EXPECT_TRUE(still->bMoving);

    env->ToggleDeadTriggerMovement(false);
    Step(60);
    EXPECT_NEAR(left->gameObject()->Position().x, -9.5f, 1e-3f);
}

TEST_F(CombatEnvironmentTest, ABorderWithATravelLimitStopsThereAndStaysThroughPauses) {
    auto* env = MakeArena();
    left->MaxTravel = 1;
    env->BeginPlay();
    Step(60);  // 0.5 m
    env->ToggleDeadTriggerMovement(false);
    Step(60);
    env->ToggleDeadTriggerMovement(true);
    // The limit counts from the starting place, not from the last resume. The left border has used
    // 0.5 m of its 1 m, so it stops at -9, while the right one goes 0.5 + 2 m, from 10 to 7.5.
    Step(240);  // 2 m more would be asked for
    EXPECT_NEAR(left->gameObject()->Position().x, -9.f, 1e-4f);
    EXPECT_NEAR(right->gameObject()->Position().x, 7.5f, 1e-2f);  // no limit
}

TEST_F(CombatEnvironmentTest, SpikesComeOutOnceAtTheSafeTimeWhateverThePauses) {
    auto* env = MakeArena();
    env->SideSafeTime = 2;
    auto* spikes = left->Spikes->gameObject();
    Step(60);  // loading
    env->BeginPlay();
    env->ToggleDeadTriggerMovement(false);  // a pause does not stop the spike timer
    // The steps before BeginPlay count towards the safe time: 60 + 59 = 119 fall just short of 2
    // s, and two more pass it.
    Step(59);
    EXPECT_FALSE(env->bSpikesOn);
    EXPECT_FALSE(spikes->ActiveSelf());
    Step(2);
    EXPECT_TRUE(env->bSpikesOn);
    EXPECT_TRUE(spikes->ActiveSelf());
    Step(61);  // the slide takes SpikesShowHideDuration (1 s)
    EXPECT_FLOAT_EQ(spikes->Local().position.x, 0.5f);

    env->EndPlay();
    EXPECT_TRUE(spikes->ActiveSelf());  // hidden only once slid back
    Step(61);
    EXPECT_FALSE(spikes->ActiveSelf());
    EXPECT_FLOAT_EQ(spikes->Local().position.x, 0.f);
    // The safe time is long past, yet the spikes must not come out again. bSpikesOn stays true
    // after the withdrawal, so it records that they have been out, not where they are now.
    Step(120);
    EXPECT_FALSE(spikes->ActiveSelf());
    EXPECT_TRUE(env->bSpikesOn);
    EXPECT_FALSE(left->bMoving);
}

TEST_F(CombatEnvironmentTest, ShowingSpikesDuringTheirWithdrawalKeepsThemOut) {
    MakeArena();
    left->ToggleSpikes(true);
    Step(70);
    left->ToggleSpikes(false);
    // Only a third of the one-second withdrawal has run. Showing the spikes now has to cancel the
    // hiding due at its end, or they would be switched off while out.
    Step(20);
    left->ToggleSpikes(true);
    Step(70);
    EXPECT_TRUE(left->Spikes->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(left->Spikes->gameObject()->Local().position.x, 0.5f);
}

TEST_F(CombatEnvironmentTest, TheBorderNeverCollidesWithItsOwnSpikes) {
    MakeArena();
    // The test makes no call to set this up; building and activating the border must be enough.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(left->SideCollider.Get(), left->Spikes.Get()));
}

TEST_F(CombatEnvironmentTest, TheBackgroundComesFromTheListOrStaysTheScenes) {
    auto* env = MakeArena();
    auto* bg = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
    auto own = Sprite::White();
    bg->sprite = own;
    env->BackgroundSR = bg;
    env->AvailableBGIndices = std::vector<std::int32_t>{};
    env->StartRoutine(env->InitCoroutine());
    Step(3);
    EXPECT_EQ(bg->sprite, own);

    // Gives the address for index 7 a picture that can be loaded, so the routine has something to
    // swap in.
    Sprites::Map(CombatEnvironment::BackgroundAddress(7), "art/ui/loader_wheel.svg");
    EXPECT_EQ(CombatEnvironment::BackgroundAddress(7), "Assets/_Kordan/Art/Environment/T_BattleZone_7.png");
    env->AvailableBGIndices = std::vector<std::int32_t>{7};
    auto h = env->StartRoutine(env->InitCoroutine());
    EXPECT_TRUE(StepUntil([&] { return !h.Running(); }, 10));
    ASSERT_NE(bg->sprite, nullptr);
    EXPECT_NE(bg->sprite, own);

    // A picture that cannot be loaded leaves what is shown.
    auto shown = bg->sprite;
    env->AvailableBGIndices = std::vector<std::int32_t>{404};
    // The routine must still finish when its load fails, or whoever waits on it would hang.
    h = env->StartRoutine(env->InitCoroutine());
    EXPECT_TRUE(StepUntil([&] { return !h.Running(); }, 10));
    EXPECT_EQ(bg->sprite, shown);
}

}  // namespace
