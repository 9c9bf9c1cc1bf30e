/*
 * Checks that a line renderer is given the positions of two scene objects as its ends, anew on
 * each stepped frame.
 */
#include "vehicle/SpringBetweenVisual.h"

#include "engine/render/LineRenderer.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class SpringBetweenVisualTest : public TestSupport::VehicleFixture {};

TEST_F(SpringBetweenVisualTest, TheLineRunsFromP1ToP2EveryFrame) {
    auto* g = Engine::GameObject::Create("Coil");
    auto* line = g->AddComponent<Engine::LineRenderer>();
    auto* v = g->AddComponent<SpringBetweenVisual>();
    auto* a = Engine::GameObject::Create("A");
    auto* b = Engine::GameObject::Create("B");
    a->SetPosition({1, 2});
    b->SetPosition({-3, 4});
    Step();  // without the points nothing is drawn
    EXPECT_EQ(line->PositionCount(), 0);
    // Until these three fields are set, a frame has to pass without touching the line.
    v->LRenderer = line;
    v->P1 = a;
    v->P2 = b;
    Step();
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), (Engine::Vec2{1, 2}));
    EXPECT_EQ(line->GetPosition(1), (Engine::Vec2{-3, 4}));
    // Moving one end after the line was drawn shows that positions are read again, not cached at
    // first use.
    b->SetPosition({0, 0});
    Step();
    EXPECT_EQ(line->GetPosition(1), (Engine::Vec2{0, 0}));
}

}  // namespace
