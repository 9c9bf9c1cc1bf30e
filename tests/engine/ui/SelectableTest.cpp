/*
 * Exercises buttons as the common case of a control that can be pressed, disabled or blocked by
 * the groups above it. Each test puts one button on the canvas, covering x 100 to 300 and y 100 to
 * 200, sends it pointer input or changes the objects around it, and then looks at the click count,
 * the answer of IsInteractable or the tint on its graphic. A step runs between a change and the
 * check of a tint, so the control has a frame in which to react.
 */
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

#include "support/UiFixture.h"

namespace Engine {
namespace {

class SelectableTest : public TestSupport::UiFixture {
protected:
    // The listener keeps the caller's pointer, so the counter must live as long as the button can
    // still be clicked.
    Button* MakeButton(int* clicks) {
        Image* img = Box("Button", 100, 100, 200, 100);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(SelectableTest, AButtonClicksOnATapOnItOnly) {
    int clicks = 0;
    MakeButton(&clicks);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    Down({150, 150});
    Step();
    // A click needs both the press and the release on the button; this release falls outside it.
    Up({600, 600});  // released elsewhere
    Step();
    EXPECT_EQ(clicks, 1);
    Tap({600, 600});
    EXPECT_EQ(clicks, 1);
}

TEST_F(SelectableTest, NotInteractableOrInAnInertGroupItDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton(&clicks);
    b->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    // The group sits on the canvas, above the button, so it blocks the button although the
    // button's own flag is true again.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());
    GameObject* inner = b->gameObject();
    auto* own = inner->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;  // a group that ignores the ones above lets it work again
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(SelectableTest, TheTargetGraphicShowsPressAndDisabledStates) {
    int clicks = 0;
    Button* b = MakeButton(&clicks);
    Graphic* g = b->targetGraphic.Get();
    // No graphic was assigned by hand: adding the button beside an image must be enough for it to
    // find one.
    ASSERT_NE(g, nullptr);
    Down({150, 150});
    Step();
    EXPECT_EQ(g->stateTint, b->pressedColor);
    Up({150, 150});
    Step();
    // Only the pressed colour is ruled out here, which leaves open which other state follows a
    // release.
    EXPECT_NE(g->stateTint, b->pressedColor);
    b->interactable = false;
    Step();
    // State colours go into stateTint and not into color, so code that sets the graphic's own
    // colour does not clash with them.
    EXPECT_EQ(g->stateTint, b->disabledColor);
    EXPECT_EQ(g->color, Color::White());  // its own colour is left alone
}

// Controls are asked every frame whether the groups above let them react: every way those
// groups change is seen at once, in the answer and in the tint.
TEST_F(SelectableTest, AControlSeesTheGroupsAboveItChangeInEveryWay) {
    int clicks = 0;
    Button* b = MakeButton(&clicks);
    Graphic* g = b->targetGraphic.Get();
    GameObject* panel = UI::CreateObject("Panel", canvas);
    GameObject* elsewhere = UI::CreateObject("Elsewhere", canvas);
    b->gameObject()->SetParent(panel);
    Step();
    ASSERT_TRUE(b->IsInteractable());
    // Filled in by the first case and used by later ones, hence the captures by reference.
    CanvasGroup* group = nullptr;
    struct Case {
        const char* change;
        std::function<void()> make;
        bool interactable;
    };
    // The order matters: each change acts on what the ones before it left behind. For example,
    // moving back under the panel gives false only because the group there was enabled again two
    // cases earlier.
    const std::vector<Case> cases = {
        {"a group added above",
         [&] {
             group = panel->AddComponent<CanvasGroup>();
             group->interactable = false;
         },
         false},
        {"the group's component disabled", [&] { group->SetEnabled(false); }, true},
        {"enabled again", [&] { group->SetEnabled(true); }, false},
        {"the control moved out from under it", [&] { b->gameObject()->SetParent(elsewhere); }, true},
        {"moved back", [&] { b->gameObject()->SetParent(panel); }, false},
        {"the group made interactable", [&] { group->interactable = true; }, true},
        {"made inert again", [&] { group->interactable = false; }, false},
        {"a group of its own ignoring the ones above",
         [&] { b->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true; }, true},
        {"that group destroyed", [&] { GameObject::Destroy(b->GetComponent<CanvasGroup>()); }, false},
        {"the group above destroyed", [&] { GameObject::Destroy(group); }, true},
    };
    for (const auto& c : cases) {
        c.make();
        // Gives the control one frame to pick up the change before both the answer and the tint
        // are compared.
        Step();
        EXPECT_EQ(b->IsInteractable(), c.interactable) << c.change;
        EXPECT_EQ(g->stateTint, c.interactable ? b->normalColor : b->disabledColor) << c.change;
    }
}

}  // namespace
}  // namespace Engine
