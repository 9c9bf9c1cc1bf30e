/*
 * Exercises how a car keeps its parts in a list and on a grid, and how it decides which parts hang
 * together with the pilot. AddPart fills both the list and the grid, and removal has to clear
 * both. Two parts are linked when each has a connector pointing at the other after rotation, and a
 * part counts as connected when such links lead to the first pilot. The grid is not saved, so a
 * car read from JSON needs InitGrid before cells can be looked up. Error messages are checked
 * through the fixture's log.
 */
#include <gtest/gtest.h>

#include <set>

#include "car/FCar.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using ESide = FSparePart::ESide;
using EType = FSparePart::EType;
using Engine::LogLevel;
using TestSupport::MakePart;

namespace {
// Short names keep the connector tables below readable. Parts that would hide one of them get a
// longer variable name, such as Ap and Bp further down.
constexpr ESide L = ESide::LEFT, T = ESide::TOP, R = ESide::RIGHT, B = ESide::BOTTOM, A = ESide::ALL;
}

class FCarTest : public TestSupport::EngineFixture {};

TEST_F(FCarTest, PlacementOnTheGrid) {
    FCar car;
    EXPECT_EQ(car.GetPart({0, 0}), nullptr);  // no grid yet
    EXPECT_FALSE(car.AddPart(nullptr));
    // Cells run from 0 to 7 in x and from 0 to 5 in y. Each bad slot lies just past one edge, and
    // (7, 5) below is the far corner that still fits.
    for (Vec2Int bad : {Vec2Int{8, 0}, Vec2Int{0, 6}, Vec2Int{-1, 2}, Vec2Int{3, -1}}) {
        EXPECT_FALSE(car.AddPart(MakePart(EType::ARMOR, "A", bad, {A}))) << bad.ToString();
        EXPECT_EQ(car.GetPart(bad), nullptr);
    }
    // A default car has no list at all. By now the list exists, but none of the refused parts got
    // into it.
    EXPECT_TRUE(car.Parts->empty());
    auto first = MakePart(EType::ARMOR, "First", {7, 5}, {A});
    EXPECT_TRUE(car.AddPart(first));
    // A taken cell keeps its first part. The refused one must not enter the list either, or list
    // and grid would disagree.
    EXPECT_FALSE(car.AddPart(MakePart(EType::ARMOR, "Second", {7, 5}, {A})));
    EXPECT_EQ(car.GetPart({7, 5}), first);
    EXPECT_EQ(car.Parts->size(), 1u);
    EXPECT_FALSE(car.IsValid());  // no UID
    car.UID = "Car";
    EXPECT_TRUE(car.IsValid());
}

TEST_F(FCarTest, Removal) {
    FCar car;
    EXPECT_EQ(car.RemovePart(Vec2Int{0, 0}), nullptr);  // no list
    auto p = MakePart(EType::ARMOR, "A", {2, 2}, {A});
    car.AddPart(p);
    EXPECT_EQ(car.RemoveFromGrid({9, 9}), nullptr);
    // Checked before the next call on purpose: clearing a cell off the grid is silent, while
    // removing from an empty cell of a car with a list logs an error.
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    EXPECT_EQ(car.RemovePart(Vec2Int{1, 1}), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Can't remove part -> empty cell..."));
    // Removing by part has to clear the list and the cell alike, and hands the removed part back.
    EXPECT_EQ(car.RemovePart(p), p);
    EXPECT_TRUE(car.Parts->empty());
    EXPECT_EQ(car.GetPart({2, 2}), nullptr);
    // The typed null picks the overload that takes a part instead of a cell.
    EXPECT_EQ(car.RemovePart(SparePartPtr{}), nullptr);
}

TEST_F(FCarTest, NeighboursAndLinks) {
    FCar car;
    auto centre = MakePart(EType::PILOT, "P", {3, 3}, {R, T});
    auto right = MakePart(EType::ARMOR, "R", {4, 3}, {L});
    auto top = MakePart(EType::ARMOR, "T", {3, 4}, {T});  // faces away
    auto left = MakePart(EType::ARMOR, "L", {2, 3}, {A});
    // Added in another order than the one expected below: neighbours come back by side, left, top,
    // right, with the empty bottom cell left out.
    for (auto& p : {centre, right, top, left}) car.AddPart(p);

    EXPECT_EQ(car.GetNeighbors(Vec2Int{3, 3}), (SparePartList{left, top, right}));
    EXPECT_TRUE(car.GetNeighbors(Vec2Int{6, 0}).empty());
    EXPECT_TRUE(car.GetNeighbors(Vec2Int{-1, 0}).empty());
    EXPECT_EQ(car.GetNeighbor({3, 3}, R), right);
    EXPECT_EQ(car.GetNeighbor({7, 3}, R), nullptr);  // off the grid
    // ALL names no single cell, so there is no one neighbour to return and the call reports an
    // error.
    EXPECT_EQ(car.GetNeighbor({3, 3}, A), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Unable to get ALL Side Neghbor! User GetNeighbors instead for retrieving all Neighbors."));

    // This asks only whether the neighbour has a connector facing back. The part in the middle is
    // not consulted: LEFT answers true although the pilot has no connector there, and the link
    // check further down still refuses that part.
    EXPECT_TRUE(car.NeighborHasConnectionSlotAvailable({3, 3}, R));   // R offers LEFT back
    EXPECT_FALSE(car.NeighborHasConnectionSlotAvailable({3, 3}, T));  // T only offers TOP
    EXPECT_TRUE(car.NeighborHasConnectionSlotAvailable({3, 3}, L));   // ALL offers everything

    EXPECT_TRUE(car.IsPartConnectedToThePilot({4, 3}));
    EXPECT_FALSE(car.IsPartConnectedToThePilot({3, 4}));  // one connector is not a link
    EXPECT_FALSE(car.IsPartConnectedToThePilot({2, 3}));  // the pilot offers no LEFT
    EXPECT_TRUE(car.IsPartConnectedToThePilot({3, 3}));
}

// IsConnected answers for the part as it is turned now. When the answer is no, the second argument
// receives a rotation that would link the part, or -1 when there is none. The part itself is not
// turned, so the caller has to apply the value, as is done here.
TEST_F(FCarTest, IsConnectedFindsARotation) {
    FCar car;
    car.AddPart(MakePart(EType::PILOT, "P", {3, 3}, {A}));
    auto p = MakePart(EType::ARMOR, "X", {4, 3}, {T});
    car.AddPart(p);
    float rot = 0;
    EXPECT_FALSE(car.IsConnected({4, 3}, rot));
    EXPECT_EQ(rot, 90.f);  // TOP turned a quarter points LEFT, at the pilot
    p->Rotation = rot;
    EXPECT_TRUE(car.IsConnected({4, 3}, rot));

    // An empty cell gives the same -1 as a part without neighbours, so the rotation alone does not
    // tell the two apart.
    EXPECT_FALSE(car.IsConnected({0, 0}, rot));
    EXPECT_EQ(rot, -1.f);
    auto lonely = MakePart(EType::ARMOR, "Y", {0, 0}, {T});
    car.AddPart(lonely);
    EXPECT_FALSE(car.IsConnected({0, 0}, rot));
    EXPECT_EQ(rot, -1.f);  // nothing to link to

    // A part that connects everywhere is linked as soon as a neighbour offers a side back.
    car.AddPart(MakePart(EType::ARMOR, "All", {3, 2}, {A}));
    EXPECT_TRUE(car.IsConnected({3, 2}, rot));
}

TEST_F(FCarTest, IsConnectedDrawsAmongCandidates) {
    FCar car;
    car.AddPart(MakePart(EType::PILOT, "P", {3, 3}, {A}));
    car.AddPart(MakePart(EType::ARMOR, "L", {1, 3}, {A}));
    car.AddPart(MakePart(EType::ARMOR, "Me", {2, 3}, {B}));
    std::set<float> seen;
    // Either neighbour would do and the choice is drawn at random, so the call is repeated. With
    // even odds, fifty draws miss one of two values about twice in 2^50 runs.
    for (int i = 0; i < 50; ++i) {
        float rot = 0;
        EXPECT_FALSE(car.IsConnected({2, 3}, rot));
        seen.insert(rot);
    }
    // The first connector BOTTOM turns LEFT at 270 and RIGHT at 90; both neighbours offer a side.
    EXPECT_EQ(seen, (std::set<float>{90.f, 270.f}));
}

TEST_F(FCarTest, ConnectionThroughChainsAndIslands) {
    // P at (0,0) - A (1,0) - B (2,0); an island C (4,0) - D (5,0) linked to each other only.
    FCar car;
    car.UID = "c";
    auto P = MakePart(EType::PILOT, "P", {0, 0}, {R});
    auto Ap = MakePart(EType::ARMOR, "A", {1, 0}, {L, R});
    auto Bp = MakePart(EType::ARMOR, "B", {2, 0}, {L});
    auto C = MakePart(EType::ARMOR, "C", {4, 0}, {R});
    auto D = MakePart(EType::WEAPON, "D", {5, 0}, {L});
    auto E = MakePart(EType::ARMOR, "E", {3, 0}, {});  // between B and the island, links nothing
    // The shuffled order puts the island and the end of the chain before the pilot, so the search
    // cannot lean on list order.
    for (auto& p : {C, D, Bp, P, Ap, E}) car.AddPart(p);
    EXPECT_TRUE(car.IsPartConnectedToThePilot({2, 0}));
    EXPECT_FALSE(car.IsPartConnectedToThePilot({5, 0}));
    // Asking about an empty cell is answered with false and logged as an error.
    EXPECT_FALSE(car.IsPartConnectedToThePilot({1, 1}));
    EXPECT_TRUE(Logged(LogLevel::Error, "Don't have part in slot for checking connection! (1, 1)"));

    car.RemoveAllDisconnectedParts();
    // The survivors keep the order in which they were added. C and D go although they are linked
    // to each other, because no chain leads from them to the pilot.
    EXPECT_EQ(*car.Parts, (SparePartList{Bp, P, Ap}));
    EXPECT_EQ(car.GetPart({4, 0}), nullptr);
    EXPECT_EQ(car.GetPart({2, 0}), Bp);
}

TEST_F(FCarTest, LinksFollowRotatedConnectors) {
    FCar car;
    // Each quarter turn moves a side one step along TOP, LEFT, BOTTOM, RIGHT. At 270, three steps
    // take TOP to RIGHT and BOTTOM to LEFT, so the two connectors meet between (2, 2) and (3, 2).
    car.AddPart(MakePart(EType::PILOT, "P", {2, 2}, {T}, 270));  // TOP points RIGHT
    car.AddPart(MakePart(EType::ARMOR, "A", {3, 2}, {B}, 270));  // BOTTOM points LEFT
    car.AddPart(MakePart(EType::ARMOR, "Up", {2, 3}, {B}));      // the pilot no longer offers TOP
    EXPECT_TRUE(car.IsPartConnectedToThePilot({3, 2}));
    EXPECT_FALSE(car.IsPartConnectedToThePilot({2, 3}));
}

TEST_F(FCarTest, NoPilotLosesEverything) {
    FCar car;
    car.AddPart(MakePart(EType::ARMOR, "A", {0, 0}, {A}));
    car.AddPart(MakePart(EType::ARMOR, "B", {1, 0}, {A}));
    // Without a pilot there is nothing to be connected to, so even two parts linked to each other
    // are removed.
    car.RemoveAllDisconnectedParts();
    EXPECT_TRUE(car.Parts->empty());
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to Find pilot part!"), 2);
    FCar none;
    // A car that never had a list comes through unchanged: the list stays missing and is not
    // replaced by an empty one.
    none.RemoveAllDisconnectedParts();
    EXPECT_FALSE(none.Parts.has_value());
}

TEST_F(FCarTest, FirstPilotIsThePilot) {
    FCar car;
    car.AddPart(MakePart(EType::PILOT, "P1", {0, 0}, {R}));
    car.AddPart(MakePart(EType::PILOT, "P2", {5, 5}, {L}));
    // A and P2 do face each other, so the false below comes only from P2 not being the pilot that
    // counts.
    car.AddPart(MakePart(EType::ARMOR, "A", {4, 5}, {R}));
    EXPECT_EQ(car.GetPilot()->UID, "P1");
    EXPECT_TRUE(car.IsPartConnectedToThePilot({5, 5}));   // a pilot counts as connected
    EXPECT_FALSE(car.IsPartConnectedToThePilot({4, 5}));  // but does not carry others
}

TEST_F(FCarTest, OneSearchAnswersForEveryPart) {
    // A ring around the pilot reached both ways, a branch off it, parts that offer every side,
    // a part with no connector list, a second pilot and an island.
    struct Case {
        const char* UID;
        EType Type;
        Vec2Int Slot;
        std::vector<ESide> Sides;
        float Rotation;
        // The expected answer, used for both the search over the whole car and the question about
        // a single cell.
        bool bLinked;
    };
    // The order matters: results come back in list order, which is the order of adding, so entry i
    // of the answer belongs to case i. Beyond offers every side, but its only neighbour is NoList,
    // which links nothing.
    const Case cases[] = {
        {"Ring0", EType::ARMOR, {3, 2}, {L, T}, 0, true}, {"Pilot", EType::PILOT, {2, 2}, {R, T}, 0, true},
        {"Ring1", EType::ARMOR, {2, 3}, {B, R}, 0, true}, {"Ring2", EType::ARMOR, {3, 3}, {L, B, T}, 0, true},
        {"Branch", EType::WEAPON, {3, 4}, {A}, 0, true},  {"AllEnd", EType::ARMOR, {4, 4}, {A}, 0, true},
        {"Turned", EType::ARMOR, {4, 5}, {L}, 90, true},  // LEFT turned a quarter points BOTTOM
        {"NoList", EType::ARMOR, {5, 4}, {}, 0, false},   {"Beyond", EType::ARMOR, {6, 4}, {A}, 0, false},
        {"Pilot2", EType::PILOT, {0, 0}, {R}, 0, true},   {"ByPilot2", EType::ARMOR, {1, 0}, {L}, 0, false},
        {"Facing", EType::ARMOR, {1, 2}, {R}, 0, false},  // the pilot offers no LEFT
    };
    FCar car;
    for (const auto& c : cases) car.AddPart(MakePart(c.Type, c.UID, c.Slot, c.Sides, c.Rotation));
    // This leaves NoList with no connector list at all, which is not the same as an empty one. The
    // error count at the end shows that the search passes over it silently.
    car.GetPart({5, 4})->Connectors.reset();
    const std::vector<bool> linked = car.ArePartsConnectedToThePilot();
    ASSERT_EQ(linked.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(linked[i], cases[i].bLinked) << cases[i].UID;
        EXPECT_EQ(car.IsPartConnectedToThePilot(cases[i].Slot), cases[i].bLinked) << cases[i].UID;
    }
    // Each question reads the car as it is now: a turn in place is seen at once.
    car.GetPart({4, 5})->Rotation = 0;
    EXPECT_FALSE(car.IsPartConnectedToThePilot({4, 5}));
    // Index 6 is Turned. Back at rotation 0 its LEFT connector points at the empty cell (3, 5) and
    // no longer down at AllEnd.
    EXPECT_FALSE(car.ArePartsConnectedToThePilot()[6]);
    // Cutting the ring on one side keeps everything through the other.
    car.RemovePart(Vec2Int{3, 2});
    EXPECT_EQ(car.ArePartsConnectedToThePilot(),
              (std::vector<bool>{true, true, true, true, true, false, false, false, true, false, false}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(FCarTest, CopiesAreDeepWithTheirOwnGrid) {
    auto car = std::make_shared<FCar>();
    car->UID = "Orig";
    car->AddPart(MakePart(EType::PILOT, "P", {0, 0}, {A}));
    auto copy = FCar::Copy(car);
    EXPECT_EQ(copy->UID, "Orig");
    ASSERT_EQ(copy->Parts->size(), 1u);
    EXPECT_NE(copy->Parts->front(), car->Parts->front());
    // The copy's grid must point at the copy's own parts. If it still held the original's, changes
    // made through a cell would reach the wrong car.
    EXPECT_EQ(copy->GetPart({0, 0}), copy->Parts->front());
    copy->RemovePart(Vec2Int{0, 0});
    EXPECT_EQ(car->GetPart({0, 0})->UID, "P");

    FCar assigned;
    // Assignment to an existing car must copy as deeply as FCar::Copy does.
    assigned = *car;
    EXPECT_NE(assigned.GetPart({0, 0}), car->GetPart({0, 0}));
    // Copying null gives a blank car and not a null pointer.
    auto none = FCar::Copy(nullptr);
    EXPECT_EQ(none->UID, "");
    EXPECT_FALSE(none->Parts.has_value());
}

TEST_F(FCarTest, SavedCarNeedsItsGridRebuilt) {
    FCar car;
    car.UID = "Saved";
    car.AddPart(MakePart(EType::PILOT, "P", {1, 1}, {R}));
    car.AddPart(MakePart(EType::WHEEL, "W", {2, 1}, {A}, 90));
    std::string text = Engine::JsonText(Engine::Json(car));
    EXPECT_EQ(text.find("Grid"), std::string::npos);
    // These 25 characters pin the key order, UID before Parts.
    EXPECT_EQ(text.substr(0, 25), R"({"UID":"Saved","Parts":[{)");

    auto back = Engine::Json::parse(text).get<FCar>();
    // The list has been read but the grid has not been built, so even an occupied cell looks empty
    // until InitGrid runs.
    EXPECT_EQ(back.GetPart({1, 1}), nullptr);
    back.InitGrid();
    for (auto& p : *back.Parts) EXPECT_EQ(back.GetPart(p->Slot), p);
    // Rebuilding the grid changes nothing that is saved as long as every part fits its cell.
    EXPECT_EQ(Engine::JsonText(Engine::Json(back)), text);
    EXPECT_EQ(Engine::JsonText(Engine::Json(FCar())), R"({"UID":"","Parts":null})");
}

TEST_F(FCarTest, InitGridDropsRecordsThatCannotTakeTheirCell) {
    auto back = Engine::Json::parse(R"({"UID":"x","Parts":[
        {"UID":"P","MyType":0,"Slot":{"x":1,"y":1},"Connectors":[0]},
        {"UID":"Dup","MyType":2,"Slot":{"x":1,"y":1},"Connectors":[0]},
        null,
        {"UID":"Out","MyType":2,"Slot":{"x":9,"y":1},"Connectors":[0]},
        {"UID":"Ok","MyType":2,"Slot":{"x":2,"y":1},"Connectors":[0]}]})")
                    .get<FCar>();
    // Records claim cells in list order, so P takes (1, 1) before Dup can. Dup, the null and Out,
    // whose x of 9 is past the last column, leave the list as well, which keeps list and grid in
    // step.
    back.InitGrid();
    ASSERT_EQ(back.Parts->size(), 2u);
    EXPECT_EQ(back.GetPart({1, 1})->UID, "P");
    EXPECT_EQ(back.Parts->back()->UID, "Ok");
}
