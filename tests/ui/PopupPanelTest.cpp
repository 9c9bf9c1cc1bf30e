/*
 * Plays a PopupPanel's show and close animations frame by frame and checks scale, background
 * alpha, input and the close callbacks at chosen moments. Make builds the pop-up above a clickable
 * scene button, and click counters reveal which layer took a tap. Show leads to a settled window
 * after about half a second, and only then do the contents accept input. Close shrinks the window,
 * fades the background, reports to the callbacks and then destroys or hides the object. The
 * timings are probed shortly before and after each expected end.
 */
#include "ui/PopupPanel.h"

#include "engine/tween/Tween.h"
#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

// Which optional parts a test pop-up has.
struct Parts {
    // Clearing `window` only leaves ScalableRect unset; the Window object and its buttons are
    // still built.
    bool background = true, window = true;
};

class PopupPanelTest : public TestSupport::UiFixture {
protected:
    // A pop-up over a full-screen button of the scene: the dimming background fills the
    // screen, the 600 x 400 window sits in the middle with an inner button and a close
    // button in its top right corner (centre at (1220, 700)).
    PopupPanel* Make(Parts parts = {}) {
        // Created before the pop-up, so it is the earlier sibling and lies underneath it.
        GameObject* behind = UI::CreateObject("SceneButton", canvas);
        RectTransform::Of(behind)->Stretch();
        behind->AddComponent<Image>();
        behind->AddComponent<Button>()->onClick.Add([this] { ++sceneClicks; });

        GameObject* root = UI::CreateObject("Popup", canvas);
        RectTransform::Of(root)->Stretch();
        // Inactive before the component is added, so that it wakes only once its fields below are
        // filled in.
        root->SetActive(false);
        auto* p = root->AddComponent<PopupPanel>();
        if (parts.background) {
            GameObject* bg = UI::CreateObject("Background", root);
            RectTransform::Of(bg)->Stretch();
            auto* img = bg->AddComponent<Image>();
            img->color = {0, 0, 0, 1};
            p->Background = img;
        }
        GameObject* window = UI::CreateObject("Window", root);
        RectTransform::Of(window)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
        window->AddComponent<Image>();
        if (parts.window) p->ScalableRect = RectTransform::Of(window);
        GameObject* contents = UI::CreateObject("Contents", window);
        RectTransform::Of(contents)->Stretch();
        // Both buttons sit under this group, so its interactable flag switches the inner and the
        // close button together.
        p->InnerCGroup = contents->AddComponent<CanvasGroup>();
        GameObject* inner = UI::CreateObject("Inner", contents);
        RectTransform::Of(inner)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {300, 100});
        inner->AddComponent<Image>();
        inner->AddComponent<Button>()->onClick.Add([this] { ++innerClicks; });
        GameObject* close = UI::CreateObject("Close", contents);
        // The window spans x 660 to 1260 and y 340 to 740 on a 1920 x 1080 screen, so 40 in from
        // its top right corner gives (1220, 700).
        RectTransform::Of(close)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {60, 60});
        close->AddComponent<Image>();
        p->CloseButton = close->AddComponent<Button>();
        p->InitCloseCallbacksInUIManager([this](IPanel*) { ++closeStarts; },
                                         [this](IPanel*, bool del) {
                                             ++closeFinishes;
                                             lastDelete = del;
                                         });
        return p;
    }
    // Needs a pop-up made with its window part, since ScalableRect is unset otherwise.
    static Vec2 WindowScale(PopupPanel* p) { return p->ScalableRect->gameObject()->Local().scale; }
    // Steps for the given seconds at 60 frames a second.
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // kInner is the screen centre (960, 540) moved down by 100; kOutside misses the window but
    // still hits the full-screen background.
    const Vec2 kClose{1220, 700}, kInner{960, 440}, kOutside{200, 200};
    int sceneClicks = 0, innerClicks = 0, closeStarts = 0, closeFinishes = 0;
    bool lastDelete = false;
};

TEST_F(PopupPanelTest, ShowingDimsTheSceneAndPunchesTheWindowThenTheContentsTakeInput) {
    PopupPanel* p = Make();
    EXPECT_FLOAT_EQ(p->BackgroundAlpha, 0.82f);
    p->Show();
    EXPECT_TRUE(p->gameObject()->ActiveSelf());
    EXPECT_TRUE(p->IsShowing());
    EXPECT_FLOAT_EQ(p->Background->color.a, 0);
    EXPECT_FALSE(p->InnerCGroup->interactable);

    Tap(kInner);  // too early: the contents wait for the window to settle
    EXPECT_EQ(innerClicks, 0);
    // With the tap's 2 frames this is 8 frames, about 0.13 s, into the show.
    StepFor(0.1);
    EXPECT_GT(WindowScale(p).x, 1.01f);  // swelling out
    EXPECT_GT(p->Background->color.a, 0.2f);
    // Now 20 frames, about 0.33 s: the background has reached its full alpha while the window is
    // still settling, so the panel still counts as showing.
    StepFor(0.2);
    EXPECT_NEAR(p->Background->color.a, 0.82f, 1e-4f);
    EXPECT_TRUE(p->IsShowing());

    // Now 35 frames, about 0.58 s, past the end of the show.
    StepFor(0.25);
    EXPECT_FALSE(p->IsShowing());
    EXPECT_TRUE(p->IsPanelShown);
    EXPECT_NEAR(WindowScale(p).x, 1, 1e-4f);
    EXPECT_NEAR(WindowScale(p).y, 1, 1e-4f);
    EXPECT_TRUE(p->InnerCGroup->interactable);
    Tap(kInner);
    EXPECT_EQ(innerClicks, 1);
    Tap(kOutside);  // the dimming background takes the tap
    EXPECT_EQ(sceneClicks, 0);
}

TEST_F(PopupPanelTest, APausedGameStillAnimatesThePopup) {
    PopupPanel* p = Make();
    // Both animations must finish with game time stopped, so they have to run on unscaled time.
    Time::SetTimeScale(0);
    p->Show();
    StepFor(0.6);
    EXPECT_FALSE(p->IsShowing());
    p->Close();
    StepFor(0.7);
    EXPECT_EQ(closeFinishes, 1);
}

TEST_F(PopupPanelTest, WithoutAWindowToPunchTheShowStillEndsAfterHalfASecond) {
    PopupPanel* p = Make({.background = true, .window = false});
    p->Show();
    // 27 frames are 0.45 s and the 6 further on make 0.55 s, one probe on each side of the half
    // second.
    StepFor(0.45);
    EXPECT_TRUE(p->IsShowing());
    EXPECT_FALSE(p->InnerCGroup->interactable);
    StepFor(0.1);
    EXPECT_FALSE(p->IsShowing());
    EXPECT_TRUE(p->InnerCGroup->interactable);
}

TEST_F(PopupPanelTest, TheCloseButtonClosesOnceHoweverOftenItIsPressed) {
    PopupPanel* p = Make();
    p->Show();
    StepFor(0.6);
    GameObject* go = p->gameObject();
    // The pop-up destroys itself on closing, so p may not be used after that; this reference turns
    // false instead of dangling.
    Ref<GameObject> watch(go);
    Tap(kClose);
    EXPECT_TRUE(p->IsClosing());
    EXPECT_EQ(closeStarts, 1);
    EXPECT_FALSE(p->InnerCGroup->interactable);
    // The contents no longer take input, so this tap does nothing, and the direct Close call is
    // ignored because the panel is already closing.
    Tap(kClose);
    p->Close();
    StepFor(0.25);
    EXPECT_LT(WindowScale(p).x, 0.9f);
    EXPECT_GT(p->Background->color.a, 0.2f);
    StepFor(0.15);
    EXPECT_NEAR(WindowScale(p).x, 0, 1e-4f);  // shrunk by 0.4 s, the background still fading
    EXPECT_EQ(closeFinishes, 0);
    StepFor(0.2);
    EXPECT_EQ(closeStarts, 1);
    EXPECT_EQ(closeFinishes, 1);
    EXPECT_TRUE(lastDelete);  // DeleteOnClose is the default
    EXPECT_FALSE(watch);      // destroyed at the end of that frame
}

TEST_F(PopupPanelTest, TheWindowPullsBackBeforeItShrinks) {
    PopupPanel* p = Make();
    p->Show();
    StepFor(0.6);
    p->Close();
    StepFor(0.1);
    // The scale must rise above 1 first, so the closing curve overshoots before it falls to 0.
    EXPECT_GT(WindowScale(p).x, 1);
}

TEST_F(PopupPanelTest, AKeptPopupHidesAndShowsAgainFromItsFullSize) {
    PopupPanel* p = Make();
    // The object is deactivated instead of destroyed, so p stays usable after the close and can be
    // shown again.
    p->DeleteOnClose = false;
    p->Show();
    StepFor(0.6);
    p->Close();
    StepFor(0.7);
    EXPECT_EQ(closeFinishes, 1);
    EXPECT_FALSE(lastDelete);
    EXPECT_FALSE(p->gameObject()->ActiveSelf());
    EXPECT_FALSE(p->IsPanelShown);
    Tap(kOutside);
    EXPECT_EQ(sceneClicks, 1);  // nothing of it is left in the way

    p->Show();
    EXPECT_TRUE(p->gameObject()->ActiveSelf());
    // The last close left the window at scale 0, so Show has to put the full size back before it
    // animates.
    EXPECT_FLOAT_EQ(WindowScale(p).x, 1);
    StepFor(0.6);
    // The close button must still be heard after the pop-up was deactivated and shown a second
    // time.
    Tap(kClose);
    EXPECT_TRUE(p->IsClosing());
}

TEST_F(PopupPanelTest, ClosingWithoutABackgroundEndsWhenTheWindowHasShrunk) {
    struct Case {
        const char* name;
        Parts parts;
        // Seconds from Close to its end. The window's shrink alone takes 0.4; without a window the
        // close lasts 0.6, whether or not there is a background.
        double lastsAbout;
    } cases[] = {
        {"window only", {.background = false, .window = true}, 0.4},
        {"neither", {.background = false, .window = false}, 0.6},
        {"background only", {.background = true, .window = false}, 0.6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // This counter belongs to the fixture and would otherwise carry over from the case before.
        closeFinishes = 0;
        PopupPanel* p = Make(c.parts);
        p->DeleteOnClose = false;
        p->Show();
        StepFor(0.6);
        p->Close();
        // For 0.4 this steps 21 frames, 0.35 s, and the next wait brings it to 27, 0.45 s, so the
        // end must fall between the two.
        StepFor(c.lastsAbout - 0.05);
        EXPECT_TRUE(p->IsClosing());
        StepFor(0.1);
        EXPECT_FALSE(p->IsClosing());
        EXPECT_EQ(closeFinishes, 1);
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
    }
}

TEST_F(PopupPanelTest, DestroyedWhileAnimatingItStopsQuietly) {
    PopupPanel* p = Make();
    p->Show();
    StepFor(0.1);
    // Destroyed in the middle of the show: the running tweens must go with it, or they would act
    // on a dead object.
    GameObject::Destroy(p->gameObject());
    StepFor(1);
    EXPECT_EQ(closeFinishes, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(PopupPanelTest, ACloseButtonSetAfterTheComponentWokeStillCloses) {
    PopupPanel* p = Make();
    Button* original = p->CloseButton.Get();
    p->gameObject()->SetActive(true);  // wakes listening to the first button
    p->gameObject()->SetActive(false);
    p->CloseButton = p->InnerCGroup->gameObject()->FindChild("Inner")->GetComponent<Button>();
    // Show has to move the listener from the button it woke with to the one now in CloseButton.
    p->Show();
    StepFor(0.6);
    // Invoked directly, so that only the listener is tested and not whether a tap reaches the
    // button.
    original->onClick.Invoke();  // no longer its close button
    EXPECT_FALSE(p->IsClosing());
    Tap(kInner);
    EXPECT_TRUE(p->IsClosing());
}

}  // namespace
}  // namespace Plumora
