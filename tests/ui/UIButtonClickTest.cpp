/*
 * Checks that a UIButtonClick passes taps on its object's Button to OnButtonClick, once per tap.
 * CountingButton overrides that method to count, while the plain base class only logs a warning.
 * The tests switch listening off and on through the component, its object and ToggleClickListener,
 * since repeated switching could otherwise add a second listener.
 */
#include "ui/UIButtonClick.h"

#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class CountingButton : public UIButtonClick {
public:
    int clicks = 0;
    void OnButtonClick() override { ++clicks; }
};

class UIButtonClickTest : public TestSupport::UiFixture {
protected:
    // A button filling the screen's lower-left quarter, with B (an UIButtonClick) on it.
    template <class B>
    B* Make() {
        Image* img = Box("Play", 0, 0, 960, 540);
        // The Button is added first, so that the component finds it for MyButton.
        img->gameObject()->AddComponent<Button>();
        return img->gameObject()->AddComponent<B>();
    }
    const Vec2 kOn{400, 300};
};

TEST_F(UIButtonClickTest, ADerivedButtonHearsEveryTapWhileEnabled) {
    auto* b = Make<CountingButton>();
    EXPECT_EQ(b->MyButton.Get(), b->GetComponent<Button>());
    Tap(kOn);
    Tap(kOn);
    EXPECT_EQ(b->clicks, 2);

    b->SetEnabled(false);
    Tap(kOn);
    EXPECT_EQ(b->clicks, 2);
    b->gameObject()->SetActive(false);
    // Enabled while its object is inactive, then the object is activated: two chances to
    // subscribe, yet the next tap may count only once.
    b->SetEnabled(true);
    b->gameObject()->SetActive(true);
    Tap(kOn);
    EXPECT_EQ(b->clicks, 3);  // listening again, once
}

TEST_F(UIButtonClickTest, TheSwitchListensOnceHoweverOftenItIsTurnedOn) {
    auto* b = Make<CountingButton>();
    // Make already left it listening, so these are repeats, and one later `false` must still
    // remove everything.
    b->ToggleClickListener(true);
    b->ToggleClickListener(true);
    Tap(kOn);
    EXPECT_EQ(b->clicks, 1);
    b->ToggleClickListener(false);
    EXPECT_FALSE(b->IsListening());
    Tap(kOn);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(UIButtonClickTest, TheBaseClickWarnsThatItWasNotOverridden) {
    Make<UIButtonClick>();
    Tap(kOn);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Implement method in inherited scripts..."));
}

TEST_F(UIButtonClickTest, WithoutAButtonItListensToNothing) {
    auto* b = Box("Bare", 0, 0, 960, 540)->gameObject()->AddComponent<CountingButton>();
    EXPECT_FALSE(b->MyButton);
    EXPECT_FALSE(b->IsListening());
    Tap(kOn);
    EXPECT_EQ(b->clicks, 0);
}

}  // namespace
}  // namespace Plumora
