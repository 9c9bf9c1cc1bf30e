#include "engine/ui/LayoutGroup.h"

#include "support/UiFixture.h"

namespace Engine {
namespace {

class LayoutGroupTest : public TestSupport::UiFixture {
protected:
    GameObject* Group(LayoutGroup::Kind kind) {
        GameObject* g = UI::CreateObject("Group", canvas);
        RectTransform::Of(g)->Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
        auto* lg = g->AddComponent<LayoutGroup>();
        lg->kind = kind;
        return g;
    }
    RectTransform* Child(GameObject* parent, Vec2 size) {
        GameObject* c = UI::CreateObject("Child", parent);
        auto* rt = RectTransform::Of(c);
        rt->SetSizeDelta(size);
        return rt;
    }
    // Lower-left corner on screen.
    static Vec2 Corner(RectTransform* rt) {
        Rect r = rt->LocalRect();
        return rt->gameObject()->TransformPoint({r.x, r.y});
    }
};

TEST_F(LayoutGroupTest, AColumnStacksChildrenFromTheTopWithPaddingAndSpacing) {
    GameObject* g = Group(LayoutGroup::Kind::Vertical);
    auto* lg = g->GetComponent<LayoutGroup>();
    lg->padding = {10, 10, 20, 0};
    lg->spacing = 5;
    RectTransform* a = Child(g, {100, 50});
    RectTransform* b = Child(g, {200, 80});
    RectTransform* hidden = Child(g, {100, 100});
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Child(g, {100, 30});
    Step();
    EXPECT_EQ(Corner(a), (Vec2{110, 600 - 20 - 50}));
    EXPECT_EQ(Corner(b), (Vec2{110, 600 - 20 - 50 - 5 - 80}));
    EXPECT_EQ(Corner(c), (Vec2{110, 600 - 20 - 50 - 5 - 80 - 5 - 30}));
}

TEST_F(LayoutGroupTest, FittingTheContentsSizesTheGroupForAScrollList) {
    GameObject* g = Group(LayoutGroup::Kind::Vertical);
    auto* lg = g->GetComponent<LayoutGroup>();
    lg->fitToContents = true;
    lg->controlChildWidth = true;
    lg->spacing = 10;
    for (int i = 0; i < 4; ++i) Child(g, {50, 100});
    Step();
    EXPECT_FLOAT_EQ(RectTransform::Of(g)->Size().y, 4 * 100 + 3 * 10);
    EXPECT_FLOAT_EQ(g->Children()[0]->GetComponent<RectTransform>()->Size().x, 500);
}

TEST_F(LayoutGroupTest, AGridFillsRowsLeftToRight) {
    GameObject* g = Group(LayoutGroup::Kind::Grid);
    auto* lg = g->GetComponent<LayoutGroup>();
    lg->cellSize = {100, 100};
    lg->gridSpacing = {10, 10};
    lg->columns = 3;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(Child(g, {1, 1}));
    Step();
    EXPECT_EQ(Corner(kids[0]), (Vec2{100, 500}));
    EXPECT_EQ(Corner(kids[2]), (Vec2{320, 500}));
    EXPECT_EQ(Corner(kids[3]), (Vec2{100, 390}));
    EXPECT_EQ(kids[4]->Size(), (Vec2{100, 100}));
}

}  // namespace
}  // namespace Engine
