/*
 * Checks that a slider keeps its value, its fill, its handle and its change event in agreement,
 * whether the value is set from code or by the pointer. The fixture's track runs from x 100 to
 * 500, so a pointer at x stands for the value (x - 100) / 400.
 */
#include "engine/ui/Slider.h"

#include "support/UiFixture.h"

namespace Engine {
namespace {

class SliderTest : public TestSupport::UiFixture {
protected:
    // A 400 x 40 slider at (100, 100) with a fill and a handle.
    Slider* Make() {
        Image* track = Box("Slider", 100, 100, 400, 40);
        GameObject* fillArea = UI::CreateObject("FillArea", track->gameObject());
        // Both areas cover the whole track, so that anchors inside them can be read as fractions
        // of its length.
        RectTransform::Of(fillArea)->Stretch();
        GameObject* fill = UI::CreateObject("Fill", fillArea);
        fill->AddComponent<Image>();
        GameObject* handleArea = UI::CreateObject("HandleArea", track->gameObject());
        RectTransform::Of(handleArea)->Stretch();
        GameObject* handle = UI::CreateObject("Handle", handleArea);
        RectTransform::Of(handle)->SetSizeDelta({20, 0});
        handle->AddComponent<Image>();
        auto* s = track->gameObject()->AddComponent<Slider>();
        s->fillRect = RectTransform::Of(fill);
        s->handleRect = RectTransform::Of(handle);
        // Comes after both rectangles are assigned, so that they take their starting places, and
        // before a test adds its listener, so that it is not counted.
        s->SetValue(0);
        return s;
    }
};

TEST_F(SliderTest, TheValueStaysWithinItsRangeAndMovesFillAndHandle) {
    Slider* s = Make();
    int changes = 0;
    s->onValueChanged.Add([&](float) { ++changes; });
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(s->Value(), 0.25f);
    EXPECT_EQ(s->fillRect->AnchorMax(), (Vec2{0.25f, 1}));
    // A quarter of the track: 100 + 0.25 * 400 = 200.
    EXPECT_NEAR(s->handleRect->gameObject()->Position().x, 200, 1e-3f);
    s->SetValue(7);
    EXPECT_FLOAT_EQ(s->Value(), 1);
    s->SetValue(-3);
    EXPECT_FLOAT_EQ(s->Value(), 0);
    s->SetValue(0);  // unchanged: no event
    // The three changes are to 0.25, to 1 (from 7) and to 0 (from -3).
    EXPECT_EQ(changes, 3);
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, 3);
    // Setting the value silently skips the event but must still move the fill.
    EXPECT_EQ(s->fillRect->AnchorMax(), (Vec2{0.5f, 1}));
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointer) {
    Slider* s = Make();
    Down({200, 120});
    Step();
    // The press alone sets the value, before any drag: (200 - 100) / 400.
    EXPECT_NEAR(s->Value(), 0.25f, 1e-4f);
    Move({400, 120});
    Step();
    EXPECT_NEAR(s->Value(), 0.75f, 1e-4f);
    // Far beyond the right end at 500, so the value stops at 1.
    Move({900, 120});
    Step();
    EXPECT_FLOAT_EQ(s->Value(), 1);
    Up({900, 120});
    Step();
    s->interactable = false;
    // On a working slider this tap would give 0.25.
    Tap({200, 120});
    EXPECT_FLOAT_EQ(s->Value(), 1);
}

}  // namespace
}  // namespace Engine
