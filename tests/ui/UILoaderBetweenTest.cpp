/*
 * Checks the fades of a loading screen: Show raises background and group alpha from 0 to 1, Hide
 * lowers them and deactivates the object, and ShowHideOverlay runs both with an action between. At
 * 60 frames a second the default 0.5 s is 30 frames, so the tests step to just before and just
 * after that point. They also cover the choice of look, the place among siblings and callbacks
 * that come at the end of a fade.
 */
#include "ui/UILoaderBetween.h"

#include "engine/ui/UI.h"
#include "support/EngineFixture.h"

namespace Plumora {
namespace {

using Engine::GameObject;

class UILoaderBetweenTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = Engine::UI::CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // A screen with two background images, a group, and both looks; starts hidden.
    UILoaderBetween* Make(bool withParts = true) {
        GameObject* root = Engine::UI::CreateObject("Loader", canvas);
        // Kept inactive so that the component wakes only when it is shown, with its parts already
        // set.
        root->SetActive(false);
        auto* l = root->AddComponent<UILoaderBetween>();
        if (withParts) {
            for (const char* n : {"Bg1", "Bg2"}) {
                auto* img = Engine::UI::CreateObject(n, root)->AddComponent<Engine::Image>();
                // Neither 0 nor 1, so a test can tell an image that was reset from one that was
                // left alone.
                img->color.a = 0.3f;
                l->LoaderBcgrImages.emplace_back(img);
            }
            auto* group = Engine::UI::CreateObject("Contents", root)->AddComponent<Engine::CanvasGroup>();
            group->alpha = 0;
            l->CanvasGroup = group;
            l->NormalObject = Engine::UI::CreateObject("Normal", root);
            l->HintObject = Engine::UI::CreateObject("Hint", root);
        }
        return l;
    }
    Engine::Image* Bg(UILoaderBetween* l, int i) { return l->LoaderBcgrImages[static_cast<std::size_t>(i)].Get(); }
    GameObject* canvas = nullptr;
};

TEST_F(UILoaderBetweenTest, UnsetFadeTimeMeansHalfASecondAndTheCallbackComesThen) {
    UILoaderBetween* l = Make();
    // -1 stands for unset; Show replaces it with the default, as the check after it confirms.
    EXPECT_FLOAT_EQ(l->FadeTime(), -1);
    int called = 0;
    l->Show([&] { ++called; }, false);
    EXPECT_TRUE(l->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(l->FadeTime(), 0.5f);
    EXPECT_FLOAT_EQ(Bg(l, 0)->color.a, 0);  // starts from transparent
    // Frame 15 of 30 is halfway in time, and the alpha must already be past half.
    Step(15);
    EXPECT_GT(Bg(l, 0)->color.a, 0.5f);
    EXPECT_LT(Bg(l, 0)->color.a, 1);
    EXPECT_GT(l->CanvasGroup->alpha, 0.5f);
    // 29 frames in all, one short of the end; the next single step must bring the callback.
    Step(14);
    EXPECT_EQ(called, 0);
    Step(1);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(Bg(l, 1)->color.a, 1);
    EXPECT_FLOAT_EQ(l->CanvasGroup->alpha, 1);
    EXPECT_TRUE(l->gameObject()->ActiveSelf());  // shown stays shown
    Step(60);
    EXPECT_EQ(called, 1);
}

TEST_F(UILoaderBetweenTest, ShowWithNothingToFadeStillWaitsTheFadeTime) {
    UILoaderBetween* l = Make(false);
    // 0.25 s is 15 frames. With no images or group there is no fade to wait on, so the delay has
    // to come from the fade time itself.
    l->SetFadeTime(0.25f);
    int called = 0;
    l->Show([&] { ++called; }, false);
    Step(14);
    EXPECT_EQ(called, 0);
    Step(1);
    EXPECT_EQ(called, 1);
}

TEST_F(UILoaderBetweenTest, TheLookFollowsTheHintFlag) {
    UILoaderBetween* l = Make();
    l->Show(nullptr, true);
    EXPECT_TRUE(l->HintObject->ActiveSelf());
    EXPECT_FALSE(l->NormalObject->ActiveSelf());
    // Hide chooses the look as well, so it can differ from the one Show set.
    l->Hide(nullptr, false);
    EXPECT_FALSE(l->HintObject->ActiveSelf());
    EXPECT_TRUE(l->NormalObject->ActiveSelf());
}

TEST_F(UILoaderBetweenTest, ShowSkipsBackgroundsThatAreSwitchedOffAndComesToTheTop) {
    UILoaderBetween* l = Make();
    Bg(l, 1)->gameObject()->SetActive(false);
    // The loader was at index 0 and this sibling at 1; Show must swap them so that the loader is
    // drawn on top.
    Engine::UI::CreateObject("LaterSibling", canvas);
    l->Show(nullptr, false);
    EXPECT_EQ(l->gameObject()->SiblingIndex(), 1);  // moved to the last place
    Step(31);
    EXPECT_FLOAT_EQ(Bg(l, 0)->color.a, 1);
    // Still at its starting 0.3: Show neither cleared nor faded the inactive image.
    EXPECT_FLOAT_EQ(Bg(l, 1)->color.a, 0.3f);
}

TEST_F(UILoaderBetweenTest, HideMakesEveryBackgroundOpaqueFadesOutAndDeactivatesBeforeTheCallback) {
    UILoaderBetween* l = Make();
    Bg(l, 1)->gameObject()->SetActive(false);
    l->CanvasGroup->alpha = 1;
    // Starts as true, so the check fails both when the callback never runs and when it runs before
    // the deactivation.
    bool activeAtCallback = true;
    l->Hide([&] { activeAtCallback = l->gameObject()->ActiveSelf(); }, false);
    EXPECT_FLOAT_EQ(Bg(l, 0)->color.a, 1);
    EXPECT_FLOAT_EQ(Bg(l, 1)->color.a, 1);  // even the one switched off
    Step(15);
    EXPECT_LT(Bg(l, 0)->color.a, 0.5f);
    Step(15);
    EXPECT_FALSE(l->gameObject()->ActiveSelf());
    EXPECT_FALSE(activeAtCallback);
    EXPECT_FLOAT_EQ(l->CanvasGroup->alpha, 0);
}

TEST_F(UILoaderBetweenTest, HideWithoutCallbackJustDeactivates) {
    UILoaderBetween* l = Make();
    l->Hide(nullptr, false);
    Step(31);
    EXPECT_FALSE(l->gameObject()->ActiveSelf());
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0);
}

TEST_F(UILoaderBetweenTest, OverlayFadesInActsThenFadesOut) {
    UILoaderBetween* l = Make();
    // A negative value means the action has not run yet.
    double actedAt = -1;
    l->ShowHideOverlay([&] { actedAt = Engine::Time::TimeSinceStart(); }, false);
    Step(29);
    EXPECT_LT(actedAt, 0);
    Step(2);  // a routine that awaits another resumes the frame after it ends
    // The allowance is one frame, for the resume described above.
    EXPECT_NEAR(actedAt, 0.5, 1.0 / 60 + 1e-4);
    EXPECT_TRUE(l->gameObject()->ActiveSelf());
    // 62 frames in all: two fades of 30 and a frame for each handover.
    Step(31);
    EXPECT_FALSE(l->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Bg(l, 0)->color.a, 0);
}

TEST_F(UILoaderBetweenTest, WhenItWakesItMovesOverItsSiblings) {
    GameObject* root = Engine::UI::CreateObject("Loader", canvas);
    Engine::UI::CreateObject("After", canvas);
    // The object is active, so adding the component wakes it at once and moves it from index 0 to
    // 1.
    root->AddComponent<UILoaderBetween>();
    EXPECT_EQ(root->SiblingIndex(), 1);
}

TEST_F(UILoaderBetweenTest, ALoadingCallbackDestroysTheScreenWithItsScene) {
    Engine::SceneManager::Register("Lobby", [] {});
    UILoaderBetween* l = Make();
    // Loading the scene destroys the loader from inside its own callback, so the raw pointer may
    // not be used afterwards; the reference shows that it is gone.
    Engine::Ref<UILoaderBetween> ref(l);
    l->Show([] { Engine::SceneManager::LoadScene("Lobby"); }, false);
    // One frame more than the 30 of the fade, which leaves time for the scene change.
    Step(31);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "Lobby");
}

}  // namespace
}  // namespace Plumora
