/*
 * Checks a spring part made of several bodies, where a neighbour has to be welded to the pad on
 * its own side and not to the root. GetBodyToConnect() turns a side of the car into a side of the
 * part, using the record's rotation, and picks a body from a list ordered left, top, right,
 * bottom. The joints on both parts rely on that choice. The last test checks that the drawn coil
 * takes the car's colour and follows the pads.
 */
#include "vehicle/SparePartMetalSpring.h"

#include "engine/render/LineRenderer.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class SparePartMetalSpringTest : public TestSupport::VehicleFixture {};

TEST_F(SparePartMetalSpringTest, ANeighbourWeldsToTheBodyOnItsSideOfTheSpring) {
    // Pilot on top of a single spring, a box under it.
    Car* car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 2}},
                                       {EType::ARMOR, "SpringSingle", {0, 1}},
                                       {EType::ARMOR, "BoxWood", {0, 0}}}),
                               0, {0, 1});
    auto* spring = PartOf<SparePartMetalSpring>(car, 0, 1);
    ASSERT_NE(spring, nullptr);
    ASSERT_EQ(spring->LeftTopRightBottomRBs.size(), 4u);
    auto* top = spring->GetBodyToConnect(ESide::TOP);
    auto* bottom = spring->GetBodyToConnect(ESide::BOTTOM);
    // Index 1 is the top pad in the list's order; the bottom pad is index 3.
    EXPECT_EQ(top, spring->LeftTopRightBottomRBs[1].Get());
    EXPECT_EQ(top->gameObject()->Name(), "Pad_TOP");
    EXPECT_EQ(bottom->gameObject()->Name(), "Pad_BOTTOM");
    auto* pilot = car->GetPart(0, 2);
    auto* joint = pilot->Connections->JointFor(spring);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), top);
    // The spring's own joint to the pilot also sits on the pad. On the root it would bypass the
    // spring and hold the pilot rigidly.
    EXPECT_EQ(spring->Connections->JointFor(pilot)->gameObject(), top->gameObject());
    EXPECT_EQ(car->GetPart(0, 0)->Connections->JointFor(spring)->ConnectedBody(), bottom);
    // Turned a quarter, the record's TOP side faces left: a part on its left meets the top pad.
    spring->MyPart->Rotation = 90;
    EXPECT_EQ(spring->GetBodyToConnect(ESide::LEFT), top);
    // The spring holds the car up and keeps it together.
    Play(2);
    // The pilot starts two slots above the box; after two seconds under load more than 1.5 units
    // must remain.
    EXPECT_GT(pilot->gameObject()->Position().y, car->GetPart(0, 0)->gameObject()->Position().y + 1.5f);
}

TEST_F(SparePartMetalSpringTest, OneBodyServesEverySideAndNoneFallsBackToTheRoot) {
    Car* car = Assemble(Record({{EType::PILOT, "PilotRookie", {0, 0}}, {EType::ARMOR, "SpringQuad", {1, 0}}}), 0);
    auto* spring = PartOf<SparePartMetalSpring>(car, 1, 0);
    // Copied out before the list is replaced, so the remaining body can be compared afterwards.
    auto only = spring->LeftTopRightBottomRBs[2];
    spring->LeftTopRightBottomRBs = {only};
    for (auto s : {ESide::LEFT, ESide::TOP, ESide::RIGHT, ESide::BOTTOM})
        EXPECT_EQ(spring->GetBodyToConnect(s), only.Get());
    // With an empty list the part behaves like one with a single body.
    spring->LeftTopRightBottomRBs.clear();
    EXPECT_EQ(spring->GetBodyToConnect(ESide::TOP), spring->GetComponent<Engine::Rigidbody2D>());
}

TEST_F(SparePartMetalSpringTest, TheCoilTakesTheCarsColourAndFollowsThePads) {
    Car* car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 1}}, {EType::ARMOR, "SpringSingle", {0, 0}}}),
                               0, {0, 1});
    auto* spring = PartOf<SparePartMetalSpring>(car, 0, 0);
    car->SetColor({0.1f, 0.2f, 0.9f, 1});
    ASSERT_NE(spring->MyLineRenderer.Get(), nullptr);
    EXPECT_EQ(spring->MyLineRenderer->GetMaterial().GetColor(Engine::Material::RecolorProperty),
              (Engine::Color{0.1f, 0.2f, 0.9f, 1}));
    // The line's end points are read after a frame, which gives the coil time to follow the pads.
    Step();
    EXPECT_EQ(spring->MyLineRenderer->GetPosition(0), spring->LeftTopRightBottomRBs[1]->gameObject()->Position());
    EXPECT_EQ(spring->MyLineRenderer->GetPosition(1), spring->LeftTopRightBottomRBs[3]->gameObject()->Position());
}

}  // namespace
