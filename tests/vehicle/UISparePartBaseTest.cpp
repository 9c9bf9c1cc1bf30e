/*
 * Checks the health bar attached to a part: it listens to the part's health and refreshes slider
 * and label inside the DeltaHealth call, with no frame stepped between. It also has to cancel the
 * rotation and mirroring it inherits from part and car.
 */
#include "vehicle/UISparePartBase.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class UISparePartBaseTest : public TestSupport::VehicleFixture {};

TEST_F(UISparePartBaseTest, TheBarShowsTheShareAndTheNumberOfHealthLeft) {
    auto record = Record({{EType::PILOT, "PilotRookie", {0, 0}}});
    // The stat goes into the record before assembly, so the part starts with 80 health; after
    // losing 20 the slider shows 60 / 80 = 0.75.
    SetStat((*record->Parts)[0], "Stat", "Health", 80);
    Car* car = AssembleAndPlay(record, 0);
    auto* part = car->GetPart(0, 0);
    auto* bar = part->UI.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MyPart.Get(), part);
    EXPECT_EQ(bar->HPListen.Get(), part->MyHealth.Get());
    EXPECT_FLOAT_EQ(bar->HPSlider->Value(), 1);
    EXPECT_EQ(bar->HPLabel->text, "80");
    part->MyHealth->DeltaHealth(-20);
    EXPECT_FLOAT_EQ(bar->HPSlider->Value(), 0.75f);
    EXPECT_EQ(bar->HPLabel->text, "60");
    part->MyHealth->DeltaHealth(-70);
    EXPECT_EQ(bar->HPLabel->text, "-10");
    EXPECT_FLOAT_EQ(bar->HPSlider->Value(), 0);  // the slider holds at its minimum
}

TEST_F(UISparePartBaseTest, TheBarStandsUprightAndReadsLeftToRightOnAMirroredOrFlippedPart) {
    auto record = Record({{EType::PILOT, "PilotRookie", {0, 0}},
                          {EType::ARMOR, "BoxWood", {1, 0}, 90, true},
                          {EType::ARMOR, "BoxWood", {2, 0}}});
    // The car's root has a negative x scale here, and one box is also turned by 90 and flipped, so
    // both causes of mirroring meet on one part.
    Car* enemy = AssembleAndPlay(record, 1, {0, 1}, true);
    for (auto* p : enemy->LiveParts()) {
        auto* g = p->UI->gameObject();
        EXPECT_NEAR(g->Rotation(), 0, 1e-3) << p->MyPart->UID;
        EXPECT_GT(g->LossyScale().x, 0) << p->MyPart->UID;
    }
    // Listening ends with the bar.
    auto* part = enemy->GetPart(2, 0);
    part->UI->EndPlay();
    std::string shown = part->UI->HPLabel->text;
    part->MyHealth->DeltaHealth(-5);
    EXPECT_EQ(part->UI->HPLabel->text, shown);
}

}  // namespace
