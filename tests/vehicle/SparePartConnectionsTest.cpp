/*
 * Checks the welds between neighbouring parts. A connected pair has two fixed joints, one on each
 * part's body pointing at the other, and each part keeps its own map from neighbour to joint. The
 * tests build a row of boxes under a pilot, then remove one part, all connections or the whole
 * car's cohesion, and count both the component joints and those in the physics world. Wrong calls
 * must leave a logged error, and null must be ignored.
 */
#include "vehicle/SparePartConnections.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;
using Engine::LogLevel;

class SparePartConnectionsTest : public TestSupport::VehicleFixture {
protected:
    // A - B - C in a row, the pilot above B.
    Car* Row() {
        return AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {1, 1}},
                                       {EType::ARMOR, "BoxWood", {0, 0}},
                                       {EType::ARMOR, "BoxWood", {1, 0}},
                                       {EType::ARMOR, "BoxWood", {2, 0}}}),
                               0);
    }
};

TEST_F(SparePartConnectionsTest, EachSideOwnsTheJointOnItsBodyWithDampingOne) {
    Car* car = Row();
    auto* a = car->GetPart(0, 0);
    auto* b = car->GetPart(1, 0);
    auto* joint = a->Connections->JointFor(b);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->gameObject(), a->gameObject());
    EXPECT_EQ(joint->ConnectedBody(), b->MyRigidBodies[0].Get());
    EXPECT_FLOAT_EQ(joint->DampingRatio(), 1);
    // The lookup goes both ways, but the answers are different joints: B's joint to A sits on B.
    EXPECT_EQ(b->Connections->JointFor(a)->gameObject(), b->gameObject());
    EXPECT_TRUE(a->Connections->IsConnectedTo(b));
    Step();
    EXPECT_TRUE(joint->IsConnected());
}

TEST_F(SparePartConnectionsTest, ADeadPartLeavesNoJointAndTheRestStaysWelded) {
    Car* car = Row();
    auto* a = car->GetPart(0, 0);
    auto* b = car->GetPart(1, 0);
    auto* c = car->GetPart(2, 0);
    Play(0.1f);
    // Taken while the row is whole, so the later count measures just what A's death removes.
    int before = PhysicsJoints();
    a->DestroySparePart();
    EXPECT_EQ(WeldsBetween(a, b), 0);
    EXPECT_FALSE(b->Connections->IsConnectedTo(a));
    EXPECT_EQ(WeldsBetween(b, c), 2);
    EXPECT_TRUE(b->Connections->IsConnectedTo(c));
    Step();
    // A had one neighbour, and that pair held two joints, one on each body. The count is read
    // after a step, since the joints leave the physics world at the end of the frame.
    EXPECT_EQ(PhysicsJoints(), before - 2);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(SparePartConnectionsTest, ClearingEveryPartLeavesNoWeld) {
    Car* car = Row();
    // Each Disconnect() also clears the weld on the neighbour's side, so later parts in the loop
    // find some of their links already gone and must not log an error for it.
    for (auto* p : car->LiveParts()) p->Disconnect();
    for (auto* p : car->LiveParts()) {
        EXPECT_FALSE(p->Connections->Neighbors.has_value());
        EXPECT_TRUE(p->gameObject()->GetComponents<Engine::FixedJoint2D>().empty());
    }
    // The joint map keeps its entries; their joints are gone at the end of the frame.
    Step();
    EXPECT_EQ(car->GetPart(0, 0)->Connections->JointFor(car->GetPart(1, 0)), nullptr);
    EXPECT_EQ(PhysicsJoints(), 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(SparePartConnectionsTest, FaultsAreLoggedAgainstTheObjectNamed) {
    Car* car = Row();
    auto* a = car->GetPart(0, 0);
    auto* b = car->GetPart(1, 0);
    auto* c = car->GetPart(2, 0);
    // A and B are already welded, so connecting them again is refused, and the message names the
    // neighbour rather than the caller.
    a->Connections->ToggleConnection(b, true);
    ASSERT_FALSE(log->Lines().empty());
    EXPECT_EQ(log->Lines().back().text, "Already has connection!");
    EXPECT_EQ(log->Lines().back().context, b->gameObject()->Name());
    // A and C are two slots apart and were never joined, so there is no neighbour to remove and no
    // joint to demolish.
    a->Connections->ToggleConnection(c, false);
    EXPECT_EQ(log->Lines().back().text, "Unable to remove Neighbor!");
    a->Connections->DemolishFixedJoint(c);
    EXPECT_EQ(log->Lines().back().text, "Something went wrong here!");
    EXPECT_EQ(log->Lines().back().context, a->gameObject()->Name());
    a->Connections->ToggleConnection(nullptr, true);
    a->Connections->EstablishFixedJoint(nullptr);
    // The three faults above make up the count; the two null calls added nothing.
    EXPECT_EQ(log->Count(LogLevel::Error), 3);
    // A second joint for a neighbour already recorded.
    a->Connections->EstablishFixedJoint(b);
    EXPECT_EQ(log->Lines().back().text, "Something went wrong here!");
}

TEST_F(SparePartConnectionsTest, ANeighbourDyingAfterAnExplosionFindsNothingToRemove) {
    Car* car = Row();
    auto* a = car->GetPart(0, 0);
    car->Explode(25);
    // No frame passes after the explosion, so this death comes while the cleared joints may still
    // await removal.
    a->DestroySparePart();
    EXPECT_EQ(log->Count(LogLevel::Error), 0);  // every weld was cleared, nobody listens any more
}

}  // namespace
