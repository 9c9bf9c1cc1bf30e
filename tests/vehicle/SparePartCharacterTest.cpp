/*
 * Checks how a pilot picks a mood from the share of its car that is still alive, and when the
 * routine that picks it runs. Pilot() builds a car of four parts, so destroying two boxes leaves
 * exactly half. Draw() calls the choice directly many times to test its odds, while the routine
 * test lets time pass and reads the animator's state.
 */
#include "vehicle/SparePartCharacter.h"

#include "engine/anim/Animator.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class SparePartCharacterTest : public TestSupport::VehicleFixture {
protected:
    // Filled by Pilot(), so a test has to call that before it touches the car.
    Car* car = nullptr;
    SparePartCharacter* Pilot() {
        car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 0}},
                                      {EType::ARMOR, "BoxWood", {1, 0}},
                                      {EType::ARMOR, "BoxWood", {2, 0}},
                                      {EType::ARMOR, "BoxWood", {3, 0}}}),
                              0);
        return PartOf<SparePartCharacter>(car, 0, 0);
    }
    // Moods shown over many draws of SelectAnimation.
    std::pair<int, int> Draw(SparePartCharacter* p, int times) {
        int courage = 0, sad = 0;
        for (int i = 0; i < times; ++i) {
            // No frame passes inside the loop, so a trigger set by an earlier draw could still be
            // up and be counted twice.
            p->MyAnimCTR->ResetTrigger("Courage");
            p->MyAnimCTR->ResetTrigger("Sad");
            p->SelectAnimation();
            courage += p->MyAnimCTR->IsTriggerSet("Courage");
            sad += p->MyAnimCTR->IsTriggerSet("Sad");
        }
        return {courage, sad};
    }
};

TEST_F(SparePartCharacterTest, AWholeCarNeverMakesThePilotSadAndHalfACarAlwaysDoes) {
    auto* p = Pilot();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->MyAnimCTR.Get(), nullptr);
    auto [courage, sad] = Draw(p, 200);
    EXPECT_EQ(sad, 0);
    // The expected count is 200 * 6 / 11, about 109; the bounds are wide enough for ordinary luck
    // in the draws.
    EXPECT_GT(courage, 80);  // 6 chances in 11
    EXPECT_LT(courage, 140);
    car->GetPart(1, 0)->DestroySparePart();
    car->GetPart(2, 0)->DestroySparePart();  // R = 2 / 4
    auto [c2, s2] = Draw(p, 50);
    EXPECT_EQ(c2, 0);
    EXPECT_EQ(s2, 50);
}

TEST_F(SparePartCharacterTest, TheMoodRoutineRunsOnlyWhileThePilotIsSimulated) {
    auto* p = Pilot();
    EXPECT_TRUE(p->bSimulated);
    EXPECT_TRUE(p->SwitchAnimStateCoroutineHandle.Running());
    EXPECT_FLOAT_EQ(p->SwitAnimDelay, 2);
    // Half the parts gone: every look turns the pilot sad.
    car->GetPart(1, 0)->DestroySparePart();
    car->GetPart(2, 0)->DestroySparePart();
    // Just over the routine's delay of 2 s, enough for one look at the car.
    Play(2.1f);
    EXPECT_EQ(p->MyAnimCTR->CurrentState(), "Sad");
    // Off: the routine ends at its next look.
    car->ToggleSimulation(false);
    EXPECT_FALSE(p->bSimulated);
    // Switching off does not stop the routine directly: it waits out its delay, then finds
    // bSimulated false and ends.
    Play(2.1f);
    EXPECT_FALSE(p->SwitchAnimStateCoroutineHandle.Running());
    car->ToggleSimulation(true);
    EXPECT_TRUE(p->SwitchAnimStateCoroutineHandle.Running());
    // A short pause keeps the one routine.
    car->ToggleSimulation(false);
    // The flag is true again before the routine's next look, so it carries on as if nothing had
    // happened.
    car->ToggleSimulation(true);
    EXPECT_TRUE(p->SwitchAnimStateCoroutineHandle.Running());
}

}  // namespace
