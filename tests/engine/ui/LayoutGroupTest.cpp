/*
 * Builds groups with a few children, lets Step run the layout and compares where the children end
 * up. Changes to a group or child take effect on the next Step, not at once. Positions are
 * compared by lower-left corners on screen, which makes the results independent of how the
 * children are anchored.
 */
#include "engine/ui/LayoutGroup.h"

#include "support/UiFixture.h"

namespace Engine {
namespace {

class LayoutGroupTest : public TestSupport::UiFixture {
protected:
    GameObject* Group(LayoutGroup::Kind kind) {
        GameObject* g = UI::CreateObject("Group", canvas);
        // Covers 100 to 600 on both axes, so the children stack down from y = 600.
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
        // The local rectangle already accounts for the pivot, so transforming its origin gives the
        // corner for any pivot.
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
    // An inactive child takes neither room nor spacing: c follows directly below b.
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Child(g, {100, 30});
    Step();
    // The third padding value comes off the top: 600 - 20 - 50 = 530. The others follow at 445 and
    // 410, each lower by the spacing and its own height.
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
    // Three gaps for four children: 430 in all. Spacing goes between them, not after the last.
    EXPECT_FLOAT_EQ(RectTransform::Of(g)->Size().y, 4 * 100 + 3 * 10);
    EXPECT_FLOAT_EQ(g->Children()[0]->GetComponent<RectTransform>()->Size().x, 500);
}

// The group places its children again every frame: what sits inside a child stays where
// something else moved it while the child is unchanged, and follows the child once it grows.
TEST_F(LayoutGroupTest, ChildrenPlacedEveryFrameKeepWhatMovedInsideThemAndCarryItWhenTheyGrow) {
    GameObject* g = Group(LayoutGroup::Kind::Vertical);
    g->GetComponent<LayoutGroup>()->controlChildWidth = true;
    RectTransform* row = Child(g, {100, 50});
    GameObject* badge = UI::CreateObject("Badge", row->gameObject());
    auto* brt = RectTransform::Of(badge);
    brt->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});  // the row's top-right corner
    Step();
    const Vec2 corner = badge->Position();
    EXPECT_EQ(corner, (Vec2{100 + 500, 100 + 500}));
    badge->SetPosition(corner + Vec2{-5, -3});
    // Several layouts in a row: had each one reset the row's contents, the badge would be back in
    // the corner.
    Step(3);
    EXPECT_EQ(badge->Position(), (corner + Vec2{-5, -3}));
    EXPECT_EQ(brt->AnchoredPosition(), (Vec2{-5, -3}));
    RectTransform::Of(g)->SetSizeDelta({600, 500});  // the row is stretched 100 wider on the next layout
    Step();
    EXPECT_EQ(row->Size().x, 600);
    // The group's pivot is at its left edge, so growth moves only the right side. The corner goes
    // from 600 to 700 and the badge keeps its offset, at 695.
    EXPECT_EQ(badge->Position(), (corner + Vec2{100 - 5, -3}));
    EXPECT_EQ(brt->AnchoredPosition(), (Vec2{-5, -3}));
}

// Most children are where the group left them; one moved away by something else, or brought
// in from another parent, is put in its place on the next layout all the same.
TEST_F(LayoutGroupTest, AChildMovedAwayOrBroughtInIsPlacedOnTheNextLayout) {
    GameObject* g = Group(LayoutGroup::Kind::Vertical);
    RectTransform* a = Child(g, {100, 50});
    RectTransform* b = Child(g, {100, 50});
    GameObject* aside = UI::CreateObject("Aside", canvas);
    RectTransform::Of(aside)->Set({0, 0}, {0, 0}, {0, 0}, {900, 900}, {300, 300});
    Step();
    const Vec2 first = Corner(a), second = Corner(b);
    EXPECT_EQ(first, (Vec2{100, 550}));
    a->gameObject()->SetPosition(a->gameObject()->Position() + Vec2{30, -40});
    Step();
    EXPECT_EQ(Corner(a), first);
    // Under another parent the child is out of the group's reach, so the Step that follows must
    // not pull it back.
    b->gameObject()->SetParent(aside);
    b->gameObject()->SetPosition({950, 950});
    Step();
    b->gameObject()->SetParent(g);
    // Returning to the group does not place the child by itself; that waits for the layout. It
    // comes back as the last child, which is its old second place.
    EXPECT_NE(Corner(b), second);
    Step();
    EXPECT_EQ(Corner(b), second);
}

TEST_F(LayoutGroupTest, AGridFillsRowsLeftToRight) {
    GameObject* g = Group(LayoutGroup::Kind::Grid);
    auto* lg = g->GetComponent<LayoutGroup>();
    lg->cellSize = {100, 100};
    lg->gridSpacing = {10, 10};
    lg->columns = 3;
    std::vector<RectTransform*> kids;
    // The tiny size is on purpose: the group must replace it with the cell size.
    for (int i = 0; i < 5; ++i) kids.push_back(Child(g, {1, 1}));
    Step();
    // The top row starts at 600 - 100 = 500. Columns are 110 apart, so the third is at 320, and
    // the fourth child wraps to the first column at 500 - 110 = 390.
    EXPECT_EQ(Corner(kids[0]), (Vec2{100, 500}));
    EXPECT_EQ(Corner(kids[2]), (Vec2{320, 500}));
    EXPECT_EQ(Corner(kids[3]), (Vec2{100, 390}));
    EXPECT_EQ(kids[4]->Size(), (Vec2{100, 100}));
}

}  // namespace
}  // namespace Engine
