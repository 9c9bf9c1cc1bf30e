#include "engine/ui/Selectable.h"

#include "support/UiFixture.h"

namespace Engine {
namespace {

class SelectableTest : public TestSupport::UiFixture {
protected:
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
    ASSERT_NE(g, nullptr);
    Down({150, 150});
    Step();
    EXPECT_EQ(g->stateTint, b->pressedColor);
    Up({150, 150});
    Step();
    EXPECT_NE(g->stateTint, b->pressedColor);
    b->interactable = false;
    Step();
    EXPECT_EQ(g->stateTint, b->disabledColor);
    EXPECT_EQ(g->color, Color::White());  // its own colour is left alone
}

}  // namespace
}  // namespace Engine
