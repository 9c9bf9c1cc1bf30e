/*
 * Drives a full-screen page through showing, fading, closing and reopening with real pointer taps,
 * and checks who receives each tap. The fixture stacks the page over a scene button and counts
 * clicks on both, so a tap shows whether the page took it, swallowed it or let it through. Close
 * callbacks fill further counters, which separate the start of a close from its end. Fades advance
 * with stepped frames, so checks made partway depend on the frames already spent, including the
 * two that every tap uses.
 */
#include "ui/BigPanel.h"

#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class BigPanelTest : public TestSupport::UiFixture {
protected:
    // A full-screen page over a full-screen scene button; its own button sits in the middle
    // and its close button in the top right corner (centre at (1860, 1020)).
    BigPanel* Make(bool withGroup = true) {
        GameObject* behind = UI::CreateObject("SceneButton", canvas);
        RectTransform::Of(behind)->Stretch();
        behind->AddComponent<Image>();
        behind->AddComponent<Button>()->onClick.Add([this] { ++sceneClicks; });

        GameObject* root = UI::CreateObject("Page", canvas);
        RectTransform::Of(root)->Stretch();
        // The page is built asleep; Show is what activates it.
        root->SetActive(false);
        auto* p = root->AddComponent<BigPanel>();
        // Without the group CGroup stays unset, the case the last test needs.
        if (withGroup) p->CGroup = root->AddComponent<CanvasGroup>();
        p->Background = root->AddComponent<Image>();
        GameObject* inner = UI::CreateObject("Inner", root);
        RectTransform::Of(inner)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
        inner->AddComponent<Image>();
        inner->AddComponent<Button>()->onClick.Add([this] { ++innerClicks; });
        GameObject* close = UI::CreateObject("Close", root);
        RectTransform::Of(close)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-60, -60}, {80, 80});
        close->AddComponent<Image>();
        p->CloseButton = close->AddComponent<Button>();
        // The first callback marks the start of a close, the second its end; each end is stored
        // with its delete flag, so both the number of ends and the flag can be checked.
        p->InitCloseCallbacksInUIManager([this](IPanel*) { ++closeStarts; },
                                         [this](IPanel*, bool del) { finishes.push_back(del); });
        return p;
    }
    // Counts 60 frames to the second; adding 0.5 before the cast rounds to the nearest frame, so
    // 0.15 gives 9.
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    const Vec2 kInner{960, 540}, kClose{1860, 1020};
    int sceneClicks = 0, innerClicks = 0, closeStarts = 0;
    std::vector<bool> finishes;
};

TEST_F(BigPanelTest, ItFadesInOnGameTimeAndThenTakesInput) {
    BigPanel* p = Make();
    EXPECT_FALSE(p->DeleteOnClose);
    p->Show();
    EXPECT_TRUE(p->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(p->CGroup->alpha, 0);
    Tap(kInner);
    EXPECT_EQ(innerClicks, 0);
    EXPECT_EQ(sceneClicks, 0);  // the page blocks the scene even while fading in
    // The tap took 2 frames, so these 9 bring the fade to frame 11, still partway.
    StepFor(0.15);
    EXPECT_GT(p->CGroup->alpha, 0.3f);
    EXPECT_LT(p->CGroup->alpha, 1);
    EXPECT_TRUE(p->IsShowing());
    StepFor(0.25);
    EXPECT_FALSE(p->IsShowing());
    EXPECT_FLOAT_EQ(p->CGroup->alpha, 1);
    Tap(kInner);
    EXPECT_EQ(innerClicks, 1);
}

TEST_F(BigPanelTest, APausedGameHoldsTheFade) {
    BigPanel* p = Make();
    Time::SetTimeScale(0);
    p->Show();
    StepFor(1);
    EXPECT_TRUE(p->IsShowing());
    Time::SetTimeScale(1);
    // The held second must not count: the fade still needs these 27 frames at normal speed.
    StepFor(0.45);
    EXPECT_FALSE(p->IsShowing());
}

TEST_F(BigPanelTest, ClosingTellsAtOnceFadesOutAndLeavesATransparentPageThatLetsTapsThrough) {
    BigPanel* p = Make();
    p->Show();
    StepFor(0.45);
    Tap(kClose);
    EXPECT_EQ(closeStarts, 1);
    EXPECT_TRUE(p->IsClosing());
    EXPECT_FALSE(p->CGroup->interactable);
    // A second tap during the fade-out must not start another close; closeStarts is checked again
    // below.
    Tap(kClose);
    StepFor(0.3);
    EXPECT_TRUE(finishes.empty());
    StepFor(0.1);
    // One entry means the close ended once, and false matches DeleteOnClose being off.
    EXPECT_EQ(finishes, std::vector<bool>{false});
    EXPECT_EQ(closeStarts, 1);
    EXPECT_TRUE(p->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(p->CGroup->alpha, 0);
    EXPECT_FALSE(p->IsPanelShown);
    // The page is still active here, but fully transparent, so the tap lands on the scene button
    // stretched beneath it.
    Tap(kInner);
    EXPECT_EQ(innerClicks, 0);
    EXPECT_EQ(sceneClicks, 1);

    p->Show();  // and it comes back
    StepFor(0.45);
    Tap(kInner);
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(BigPanelTest, WithoutItsGroupItSaysSoAndSwitchesAtOnce) {
    BigPanel* p = Make(false);
    p->Show();
    EXPECT_FALSE(p->IsShowing());
    EXPECT_TRUE(Logged(LogLevel::Error, "Page: BigPanel has no CGroup to fade"));
    // No frame is stepped after this call, so both callbacks must have run before Close returns.
    p->Close();
    EXPECT_FALSE(p->IsClosing());
    EXPECT_EQ(closeStarts, 1);
    EXPECT_EQ(finishes.size(), 1u);
}

}  // namespace
}  // namespace Plumora
