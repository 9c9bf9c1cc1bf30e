/*
 * Plays pointer gestures on boxes and compares the events they receive, in order, with the
 * expected list. Down, Move and Up queue input, and Step lets the event system deliver it; Tap and
 * Swipe play a whole gesture. Recorders attached by Record append "Name:event" to one shared list,
 * so the order between different objects can be checked too. A box without a recorder still
 * catches the pointer, which is how the tests cover blocking and bubbling.
 */
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include "support/UiFixture.h"

namespace Engine {
namespace {

using Strings = std::vector<std::string>;

class EventSystemTest : public TestSupport::UiFixture {};

TEST_F(EventSystemTest, ATapIsDownUpClick) {
    Record(Box("A", 100, 100, 200, 200)->gameObject());
    Tap({150, 150});
    EXPECT_EQ(events, (Strings{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, MovingLessThanTheDragThresholdStaysATap) {
    Record(Box("A", 100, 100, 200, 200)->gameObject());
    EventSystem::SetDragThreshold(10);
    // The distance is the square root of 7 * 7 + 5 * 5, about 8.6 pixels, which is under the
    // threshold of 10.
    Swipe({150, 150}, {157, 155});
    EXPECT_EQ(events, (Strings{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, PassingTheThresholdBeginsTheDragAndUpComesBeforeEndDrag) {
    Record(Box("A", 100, 100, 400, 200)->gameObject());
    Down({150, 150});
    Step();
    Move({155, 150});
    Step();
    EXPECT_EQ(events, (Strings{"A:down"}));  // 5 px: not yet
    // 20 pixels from the press, which is over the threshold. The begin and the first drag arrive
    // in the same frame.
    Move({170, 150});
    Step();
    EXPECT_EQ(events, (Strings{"A:down", "A:begin", "A:drag"}));
    Move({250, 150});
    Step();
    Up({250, 150});
    Step();
    // No click after a drag, even on the object that took the press; A itself lies under the
    // pointer and takes drops.
    EXPECT_EQ(Compact(), (Strings{"A:down", "A:begin", "A:drag", "A:up", "A:drop", "A:end"}));
}

TEST_F(EventSystemTest, DropGoesToTheTargetUnderThePointerBeforeEndDrag) {
    Record(Box("Source", 100, 100, 100, 100)->gameObject());
    Record(Box("Target", 600, 100, 100, 100)->gameObject());
    // Has no recorder, so it is hit by the second swipe but has no handler for a drop.
    Box("Elsewhere", 1000, 100, 100, 100);
    Swipe({150, 150}, {650, 150});
    EXPECT_EQ(Compact(),
              (Strings{"Source:down", "Source:begin", "Source:drag", "Source:up", "Target:drop", "Source:end"}));
    events.clear();
    Swipe({150, 150}, {1050, 150});  // over something that takes no drops
    EXPECT_EQ(Compact(), (Strings{"Source:down", "Source:begin", "Source:drag", "Source:up", "Source:end"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentThatTakesThem) {
    Image* parent = Box("Parent", 100, 100, 400, 400);
    Record(parent->gameObject());
    // The offset is relative to the parent, so the child covers 150 to 250 on screen and the tap
    // at 200 hits it first.
    Box("Child", 50, 50, 100, 100, parent->gameObject());  // catches the pointer, takes nothing
    Tap({200, 200});
    EXPECT_EQ(events, (Strings{"Parent:down", "Parent:up", "Parent:click"}));
}

TEST_F(EventSystemTest, TheTopmostRaycastTargetBlocksWhatLiesBehind) {
    Record(Box("Below", 100, 100, 300, 300)->gameObject());
    Image* cover = Box("Cover", 200, 200, 300, 300);  // drawn later: on top; takes no events
    Tap({250, 250});
    // An event goes from the hit object up through its parents, not down to what is drawn behind
    // it, so a cover without handlers swallows the tap.
    EXPECT_TRUE(events.empty());
    Tap({150, 150});  // outside the cover
    EXPECT_EQ(events, (Strings{"Below:down", "Below:up", "Below:click"}));

    events.clear();
    cover->raycastTarget = false;
    Tap({250, 250});
    EXPECT_EQ(events.size(), 3u);

    events.clear();
    cover->raycastTarget = true;
    // The object is a raycast target again here, so it is the group alone that lets the tap
    // through.
    cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({250, 250});
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(EventSystem::Raycast({250, 250}).gameObject.Get()->Name(), "Below");
}

TEST_F(EventSystemTest, LastSiblingIsOnTopAndInactiveObjectsAreNotHit) {
    Record(Box("First", 100, 100, 300, 300)->gameObject());
    Image* second = Box("Second", 100, 100, 300, 300);
    Record(second->gameObject());
    Tap({200, 200});
    EXPECT_EQ(events.front(), "Second:down");
    events.clear();
    second->gameObject()->SetActive(false);
    Tap({200, 200});
    EXPECT_EQ(events.front(), "First:down");
    events.clear();
    second->gameObject()->SetActive(true);
    // Index 0 puts it before First among the siblings, so it is drawn earlier and lies underneath.
    second->gameObject()->SetSiblingIndex(0);
    Tap({200, 200});
    EXPECT_EQ(events.front(), "First:down");
}

// Every hit under a point, topmost first: the reverse of the drawing order, which draws a
// parent before its children and siblings in order; a hidden branch gives nothing.
TEST_F(EventSystemTest, RaycastAllListsTheHitsInTheReverseOfTheDrawingOrder) {
    Image* p = Box("P", 0, 0, 600, 600);
    Image* c1 = Box("C1", 0, 0, 500, 500, p->gameObject());
    Box("G1", 0, 0, 400, 400, c1->gameObject());
    Box("C2", 0, 0, 300, 300, p->gameObject());
    Image* q = Box("Q", 0, 0, 200, 200);
    auto names = [] {
        Strings out;
        for (auto& r : EventSystem::RaycastAll({100, 100})) out.push_back(r.gameObject.Get()->Name());
        return out;
    };
    // All five boxes contain the point. They are drawn as P, C1, G1, C2, Q, and the list is
    // exactly that backwards.
    EXPECT_EQ(names(), (Strings{"Q", "C2", "G1", "C1", "P"}));
    EXPECT_EQ(EventSystem::Raycast({100, 100}).gameObject.Get()->Name(), "Q");
    q->gameObject()->SetActive(false);
    // Hiding C1 takes its child G1 out of the hits as well.
    c1->gameObject()->SetActive(false);
    EXPECT_EQ(names(), (Strings{"C2", "P"}));
    EXPECT_EQ(EventSystem::Raycast({100, 100}).gameObject.Get()->Name(), "C2");
}

TEST_F(EventSystemTest, AMaskHidesItsChildrenOutsideItsRectangle) {
    Box("Behind", 0, 0, 600, 600);  // drawn first: under the list
    Image* viewport = Box("Viewport", 100, 100, 200, 200);
    viewport->raycastTarget = false;
    viewport->gameObject()->AddComponent<Mask>();
    // On screen the item covers y 250 to 450 and the viewport y 100 to 300, so only the strip from
    // 250 to 300 can be hit. The tap at 270 lies in it, the one at 400 does not.
    Record(Box("Item", 0, 150, 200, 200, viewport->gameObject())->gameObject());  // half outside
    Tap({200, 270});
    EXPECT_EQ(events.size(), 3u);
    events.clear();
    Tap({200, 400});  // on the item, but outside the mask
    EXPECT_TRUE(events.empty());
    // There the masked item is not hit at all, whatever lies nested inside it; what is behind is.
    Image* inner = Box("Inner", 0, 0, 200, 200, viewport->gameObject()->Children().back());
    // This mask contains the point (200, 400) itself, so only the outer mask can rule out what is
    // inside it. A nested mask must not widen the one around it.
    inner->gameObject()->AddComponent<Mask>();
    Box("Deep", 0, 0, 100, 100, inner->gameObject());
    EXPECT_EQ(EventSystem::Raycast({200, 400}).gameObject.Get()->Name(), "Behind");
    auto all = EventSystem::RaycastAll({200, 400});
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject.Get()->Name(), "Behind");
    EXPECT_EQ(EventSystem::Raycast({150, 270}).gameObject.Get()->Name(), "Deep");  // inside both masks
}

// What a mask or a group does to hits holds from the moment it is added to the moment it goes.
TEST_F(EventSystemTest, MasksAndGroupsCountForHitsFromTheirAddingToTheirRemoval) {
    Box("Behind", 0, 0, 600, 600);
    Image* panel = Box("Panel", 100, 100, 200, 200);
    panel->raycastTarget = false;
    Box("Item", 0, 150, 200, 200, panel->gameObject());  // half outside the panel
    // The point is on the item (y 250 to 450) but above the panel (y 100 to 300), so the answer
    // changes as soon as the panel masks.
    auto top = [] { return EventSystem::Raycast({200, 400}).gameObject.Get()->Name(); };
    EXPECT_EQ(top(), "Item");
    auto* mask = panel->gameObject()->AddComponent<Mask>();
    // No Step in between: the new mask counts for the very next raycast.
    EXPECT_EQ(top(), "Behind");
    GameObject::Destroy(mask);
    // Destroy does its work with the frame, so the hits are read again only after a Step.
    Step();
    EXPECT_EQ(top(), "Item");
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(top(), "Behind");
    GameObject::Destroy(group);
    Step();
    EXPECT_EQ(top(), "Item");
}

TEST_F(EventSystemTest, AWholeGestureWithinOneFrameStillDragsAndEnds) {
    Record(Box("Source", 100, 100, 100, 100)->gameObject());
    Record(Box("Target", 600, 100, 100, 100)->gameObject());
    Down({150, 150});
    Move({300, 150});
    Move({450, 150});
    Move({650, 150});
    Up({650, 150});
    // Five inputs wait for this one frame. They have to be handled one after another; looking only
    // at the final state would lose the press and the drag.
    Step();
    EXPECT_EQ(Compact(),
              (Strings{"Source:down", "Source:begin", "Source:drag", "Source:up", "Target:drop", "Source:end"}));
    // -1 is the pointer that Down, Move and Up use when no id is given. Its record outlives the
    // release, unlike those of fingers 0 and 1 in the touch tests, so its state can be read here.
    EXPECT_FALSE(EventSystem::Pointer(-1)->dragging);
}

TEST_F(EventSystemTest, ReleasingOutsideTheWindowEndsTheDragWithoutClickOrDrop) {
    Record(Box("Source", 100, 100, 100, 100)->gameObject());
    Down({150, 150});
    Step();
    Move({60, 60});
    Step();
    // Nothing lies under this point, so there is no drop, but the release must still arrive or the
    // drag would stay open.
    Up({-40, -300});
    Step();
    EXPECT_EQ(Compact(), (Strings{"Source:down", "Source:begin", "Source:drag", "Source:up", "Source:end"}));
    EXPECT_FALSE(EventSystem::Pointer(-1)->dragging);
    EXPECT_FALSE(Input::AnyPointerDown());
}

TEST_F(EventSystemTest, ASecondFingerIsIgnoredWhileTheFirstDrivesTheUi) {
    Record(Box("A", 100, 100, 100, 100)->gameObject());
    Record(Box("B", 600, 100, 100, 100)->gameObject());
    Down({150, 150}, 0);
    // This press lands on B while finger 0 holds A, and B must hear nothing of it.
    Down({650, 150}, 1);
    Step();
    Move({300, 150}, 0);
    Move({800, 150}, 1);
    Step();
    // The ignored finger lifts first; that must not end the drag of the other one.
    Up({800, 150}, 1);
    Up({300, 150}, 0);
    Step();
    EXPECT_EQ(Compact(), (Strings{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));
    EXPECT_EQ(EventSystem::Pointer(0), nullptr);
    EXPECT_EQ(EventSystem::Pointer(1), nullptr);
    events.clear();
    // Being ignored belonged to that gesture and not to the id: finger 1 works once finger 0 is
    // up.
    Tap({650, 150}, 1);  // the second finger alone works
    EXPECT_EQ(events, (Strings{"B:down", "B:up", "B:click"}));
}

TEST_F(EventSystemTest, WithMultiTouchEachFingerDragsAndEndsOnItsOwn) {
    EventSystem::SetMultiTouch(true);
    Record(Box("A", 100, 100, 100, 100)->gameObject());
    Record(Box("B", 600, 100, 100, 100)->gameObject());
    Down({150, 150}, 0);
    Down({650, 150}, 1);
    Step();
    Move({300, 150}, 0);
    Move({800, 150}, 1);
    Step();
    Up({300, 150}, 0);
    Up({800, 150}, 1);
    Step();
    // Counts the ends instead of comparing the whole list, so the test does not depend on how the
    // events of the two fingers interleave.
    int aEnd = 0, bEnd = 0;
    for (auto& e : events) {
        aEnd += e == "A:end";
        bEnd += e == "B:end";
    }
    EXPECT_EQ(aEnd, 1);
    EXPECT_EQ(bEnd, 1);
    EXPECT_EQ(EventSystem::Pointer(0), nullptr);
    EXPECT_EQ(EventSystem::Pointer(1), nullptr);
}

TEST_F(EventSystemTest, APressWhoseReleaseWasLostIsCancelledByTheNextPress) {
    Record(Box("A", 100, 100, 100, 100)->gameObject());
    Down({150, 150});
    Step();
    Move({190, 150});
    Step();
    Down({150, 150});  // the release never came
    Step();
    // The second press first closes the old gesture with an up and an end, but without click or
    // drop, and only then starts a new one.
    EXPECT_EQ(Compact(), (Strings{"A:down", "A:begin", "A:drag", "A:up", "A:end", "A:down"}));
    Up({150, 150});
    Step();
    EXPECT_EQ(events.back(), "A:click");
}

TEST_F(EventSystemTest, LosingFocusCancelsEveryPointer) {
    Record(Box("A", 100, 100, 100, 100)->gameObject());
    Down({150, 150});
    Step();
    Move({190, 150});
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(Input::HandleSdlEvent(&e));
    Step();
    // The pointer is still over A, at x 190 of 100 to 200, yet there is no drop: a cancelled drag
    // only gets its up and end.
    EXPECT_EQ(Compact(), (Strings{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));
    EXPECT_FALSE(Input::AnyPointerDown());
}

TEST_F(EventSystemTest, APressTurnedIntoSomeoneElsesDragLosesItsClick) {
    // A pressable child inside a draggable parent (a button in a scroll list).
    Image* list = Box("List", 100, 100, 400, 400);
    Record(list->gameObject());
    Image* item = Box("Item", 50, 50, 100, 100, list->gameObject());
    // Takes presses but no drags, so the press stays with the item while the drag bubbles up to
    // the list. It writes to the same list of events as the recorder, which keeps the order
    // between the two visible.
    struct Pressable : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        Strings* out;
        explicit Pressable(Strings* o) : out(o) {}
        void OnPointerDown(PointerEventData&) override { out->push_back("Item:down"); }
        void OnPointerUp(PointerEventData&) override { out->push_back("Item:up"); }
        void OnPointerClick(PointerEventData&) override { out->push_back("Item:click"); }
    };
    item->gameObject()->AddComponent<Pressable>(&events);
    Swipe({200, 200}, {200, 320});
    // The item gets its up as soon as the list begins to drag, not when the pointer is released,
    // so a button does not stay pressed while its list scrolls. The swipe ends over the list,
    // which therefore takes its own drop.
    EXPECT_EQ(Compact(), (Strings{"Item:down", "List:begin", "Item:up", "List:drag", "List:drop", "List:end"}));
}

TEST_F(EventSystemTest, HoverEntersAndExitsAsTheMouseCrosses) {
    auto* rec = Record(Box("A", 100, 100, 100, 100)->gameObject());
    // Enter and exit are recorded only with this flag set, which keeps them out of the lists the
    // other tests expect.
    rec->hover = true;
    Move({50, 50});
    Move({150, 150});
    Step();
    // Still inside A, so no second enter may follow.
    Move({170, 170});
    Step();
    Move({500, 500});
    Step();
    EXPECT_EQ(events, (Strings{"A:enter", "A:exit"}));
}

TEST_F(EventSystemTest, AFingerLeavesEverythingWhenItLifts) {
    auto* rec = Record(Box("A", 100, 100, 100, 100)->gameObject());
    rec->hover = true;
    Tap({150, 150}, 0);
    // A lifted finger is nowhere, so the exit follows the click without any further move.
    EXPECT_EQ(events, (Strings{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST_F(EventSystemTest, AnObjectDestroyedByItsOwnPressDoesNotBreakTheGesture) {
    struct Vanisher : Component, IPointerDownHandler, IDragHandler {
        // The object goes away in the middle of the delivery of its own press, so whatever the
        // event system still holds for this gesture refers to something that is gone.
        void OnPointerDown(PointerEventData&) override { GameObject::DestroyImmediate(gameObject()); }
        void OnDrag(PointerEventData&) override {}
    };
    Box("A", 100, 100, 100, 100)->gameObject()->AddComponent<Vanisher>();
    Swipe({150, 150}, {400, 150});
    // A fresh box in the same place: a complete tap on it shows that nothing of the broken gesture
    // remained.
    Record(Box("B", 100, 100, 100, 100)->gameObject());
    Tap({150, 150});
    EXPECT_EQ(events, (Strings{"B:down", "B:up", "B:click"}));
}

}  // namespace
}  // namespace Engine
