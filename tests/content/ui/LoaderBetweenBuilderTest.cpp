/*
 * Renders the loading screen over a bright green button and judges it by pixels, by the clicks
 * that reach the button and by the texts shown. The fixture builds the scene first, and a test
 * then adds the screen to the same canvas, either covering or hidden. Show and Hide work over
 * several frames, so a test steps the engine before it reads the result. At the sampled point a
 * green value of 255 means the bare scene, and one below 128 means something covers it.
 */
#include "ui/LoaderBetweenBuilder.h"

#include "content/data/LocaleTables.h"
#include "core/Locale.h"
#include "engine/ui/UI.h"
#include "support/ScreenFixture.h"

namespace Kordan::Content {
namespace {

using namespace Engine;

class LoaderBetweenBuilderTest : public TestSupport::ScreenFixture {
protected:
    LoaderBetweenBuilderTest() : ScreenFixture(480, 270) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        Screen::SetClearColor({0, 0, 0, 1});
        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // The scene behind: a full-screen green button.
        GameObject* b = UI::CreateObject("PlayButton", canvas);
        RectTransform::Of(b)->Stretch();
        b->AddComponent<Image>()->color = {0, 1, 0, 1};
        b->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
    }
    void Tap() {
        // A step follows both the press and the release, so the button sees them in separate
        // frames. The point is the middle of the 480 by 270 screen.
        Input::Push({-1, PointerAction::Down, {240, 135}});
        Step();
        Input::Push({-1, PointerAction::Up, {240, 135}});
        Step();
    }
    GameObject* canvas = nullptr;
    int clicks = 0;
};

TEST_F(LoaderBetweenBuilderTest, ACoveringScreenHidesTheSceneAndItsTapsUntilHidden) {
    Plumora::UILoaderBetween* l = BuildLoaderBetween(canvas, true);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0);  // every picture loaded
    EXPECT_TRUE(l->gameObject()->ActiveSelf());
    // The button is child 0 of the canvas, so index 1 places the screen after it, drawn over it.
    EXPECT_EQ(l->gameObject()->SiblingIndex(), 1);
    Screen::RenderNow();
    EXPECT_LT(Pixel(240, 20).g, 128);  // the workshop, not the green scene
    Tap();
    EXPECT_EQ(clicks, 0);
    l->Hide(nullptr, false);
    Step(31);
    EXPECT_FALSE(l->gameObject()->ActiveSelf());
    Screen::RenderNow();
    EXPECT_EQ(Pixel(240, 20).g, 255);
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoaderBetweenBuilderTest, AHiddenScreenFadesInOverTheSceneWithTheChosenLook) {
    Plumora::UILoaderBetween* l = BuildLoaderBetween(canvas, false);
    EXPECT_FALSE(l->gameObject()->ActiveSelf());
    bool shown = false;
    l->Show([&] { shown = true; }, true);
    Step(31);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(l->HintObject->ActiveSelf());
    EXPECT_FALSE(l->NormalObject->ActiveSelf());
    EXPECT_FALSE(l->UIWaitForPlayersText->ActiveSelf());
    l->EnableFakeText();
    EXPECT_TRUE(l->UIWaitForPlayersText->ActiveSelf());
    Screen::RenderNow();
    EXPECT_LT(Pixel(240, 20).g, 128);
}

TEST_F(LoaderBetweenBuilderTest, TheHintAndTheWaitingTextSpeakThePlayersLanguage) {
    RegisterLocaleTables();
    Plumora::Locale::SetLanguageOverride("");
    // The stored 1 selects Russian, as the assertion on CurrentLanguage confirms. The instance may
    // need some frames before Get returns it, hence the wait.
    Prefs::SetInt("Lang", 1);
    auto* locale = GameObject::Create("Locale")->AddComponent<Plumora::Locale>();
    locale->Init();
    ASSERT_TRUE(StepUntil([] { return Plumora::Locale::Get() != nullptr; }, 10));
    ASSERT_EQ(locale->CurrentLanguage, Constants::Lang::ru);

    Plumora::UILoaderBetween* l = BuildLoaderBetween(canvas, false);
    l->Show(nullptr, true);
    l->EnableFakeText();
    Step();
    Text* hint = l->HintObject->GetComponentInChildren<Text>();
    Text* wait = l->UIWaitForPlayersText->GetComponent<Text>();
    EXPECT_EQ(hint->text, Plumora::Locale::GetText("SID_HINT"));
    EXPECT_EQ(wait->text, Plumora::Locale::GetText("SID_WAIT_FOR_PLAYERS"));
    EXPECT_NE(hint->text, "SID_HINT");
    EXPECT_NE(hint->text.find("\xD0"), std::string::npos);  // Cyrillic

    locale->ChangeLanguage(Constants::Lang::en);
    ASSERT_TRUE(StepUntil([&] { return locale->CurrentLanguage == Constants::Lang::en; }, 10));
    // The label was built while Russian was active, so this shows that an existing text follows
    // the switch without being rebuilt.
    EXPECT_EQ(wait->text, Plumora::Locale::GetText("SID_WAIT_FOR_PLAYERS"));
    EXPECT_EQ(wait->text.find("\xD0"), std::string::npos);
}

}  // namespace
}  // namespace Kordan::Content
