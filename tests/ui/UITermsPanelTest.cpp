// The terms panel of the very first start, on the real loading scene: it fades in over the
// loading screen once the loading time is up, its one link opens the terms in the browser
// and keeps the player on it, and only Accept saves "bHasUser" and lets the game go on; a
// later start never shows it again.
#include "ui/UITermsPanel.h"

#include "content/data/GameSettings.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/LoadingGameMode.h"
#include "support/GameFixture.h"

using namespace Engine;
using Kordan::UITermsPanel;

namespace {

class UITermsPanelTest : public TestSupport::GameFixture {
protected:
    static UITermsPanel* Terms() { return Runtime::Get().FindFirst<UITermsPanel>(true); }
    void TapOn(const char* name) {
        auto* g = GameObject::Find(name);
        ASSERT_TRUE(g) << name;
        const Vec2 at = RectTransform::Of(g)->ScreenCenter();
        Input::Push({0, PointerAction::Down, at});
        Step();
        Input::Push({0, PointerAction::Up, at});
        Step();
    }
};

TEST_F(UITermsPanelTest, FirstStartFadesInSavesOnlyOnAcceptAndLaterStartsSkipIt) {
    Boot();
    auto* panel = Terms();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return panel->IsShown(); }));
    EXPECT_GE(Kordan::LoadingGameMode::I()->ElapsedTime, Kordan::LoadingGameMode::I()->LoadingTime);
    // In front of everything else of the loading canvas, fading in over half a second.
    auto& siblings = panel->gameObject()->Parent()->Children();
    EXPECT_EQ(siblings.back(), panel->gameObject());
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_LT(panel->CGroup->alpha, 0.2f);
    Step(15);
    EXPECT_NEAR(panel->CGroup->alpha, 0.5f, 0.25f);
    Step(20);
    EXPECT_FLOAT_EQ(panel->CGroup->alpha, 1.f);
    EXPECT_FALSE(panel->IsShowing());

    // One link, the terms; the privacy policy is the settings' business.
    EXPECT_EQ(GameObject::Find("PrivacyLink"), nullptr);
    TapOn("TermsLink");
    EXPECT_EQ(platform->OpenedURLs(), std::vector<std::string>{Kordan::Content::Settings().TermsUrl});
    EXPECT_EQ(platform->OpenedURLs().front(), "https://kordan.game/terms");
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(Prefs::HasKey("bHasUser"));
    Step(60);
    EXPECT_EQ(ActiveScene(), "Loading");

    TapOn("Accept");
    EXPECT_EQ(Prefs::GetInt("bHasUser"), 1);
    EXPECT_FALSE(panel->CGroup->interactable);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->IsPanelShown);
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    ASSERT_TRUE(StepUntilScene("Lobby"));
    EXPECT_EQ(platform->OpenedURLs().size(), 1u);

    // The next start goes straight to the lobby.
    Runtime::Get().Reset();
    Boot();
    bool shown = false;
    ASSERT_TRUE(StepUntil([&] {
        shown = shown || (Terms() && Terms()->IsShown());
        return ActiveScene() == "Lobby";
    }));
    EXPECT_FALSE(shown);
}

// Quitting on the panel saves nothing: the next start asks again. Accepting before the fade
// has finished still closes the panel, once.
TEST_F(UITermsPanelTest, UntilAcceptedEveryStartAsksAndAnEarlyAcceptClosesOnce) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return Terms()->IsShown(); }));
    Runtime::Get().Reset();
    Boot();
    ASSERT_TRUE(StepUntil([] { return Terms()->IsShown(); }));
    EXPECT_EQ(Prefs::GetInt("bHasUser", 0), 0);

    auto* panel = Terms();
    int accepted = 0;
    Kordan::LoadingGameMode::I()->EventOnComplete.Add([&] { ++accepted; });
    Step(5);
    ASSERT_TRUE(panel->IsShowing());
    panel->OnAcceptClick();
    panel->OnAcceptClick();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    ASSERT_TRUE(StepUntilScene("Lobby"));
    EXPECT_EQ(accepted, 1);
}

}  // namespace
