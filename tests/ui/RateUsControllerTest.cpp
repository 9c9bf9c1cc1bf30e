/*
 * Checks when the rate-us question is asked and how its answer lasts. The fixture sets the
 * threshold to 5 combats, and Ask goes through ShowRateUs and returns the opened panel or nullptr.
 * Press then clicks one of the panel's buttons, whose answer is saved for later questions to read.
 * Moving the test clock measures the pause after a refusal, and a new controller stands for a
 * restart because the state lives in saved data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/ui/RateUsPanelBuilder.h"
#include "core/Configs.h"
#include "core/Persistence.h"
#include "engine/ui/Selectable.h"
#include "support/GameFixture.h"
#include "ui/KordanRateUsController.h"
#include "ui/UIRateUs.h"

using namespace Engine;
using Kordan::KordanRateUsController;
using Kordan::RateUsController;
using Kordan::UIRateUs;

namespace {

class RateUsControllerTest : public TestSupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject::Create("Configs")->AddComponent<Kordan::Configs>()->CombatsForRateUsShow = 5;
    }
    // A fresh controller, as after a restart: everything it knows is saved.
    KordanRateUsController* Controller() {
        auto* c = GameObject::Create("CombatGameMode")->AddComponent<KordanRateUsController>();
        c->UIInfoPanelRef = Kordan::Content::RateUsPanelAddress;
        c->StoreUrl = "https://store.example/kordan";
        return c;
    }
    // The panel the question opened, or nullptr when it was not asked.
    UIRateUs* Ask(KordanRateUsController* c, int combats, bool win) {
        // Cleared first, so a panel left from an earlier question is not taken for a new one.
        c->UIRateUsInstance = {};
        c->ShowRateUs(combats, win, 0);
        Step(3);
        return c->UIRateUsInstance.Get();
    }
    // The button is a pointer to member, so the same helper presses Yes, No or the close button
    // inherited from PopupPanel.
    void Press(UIRateUs* panel, Ref<Button> UIRateUs::*button) {
        ASSERT_TRUE(panel);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE((panel->*button).Get());
        (panel->*button)->onClick.Invoke();
        // One second of frames, enough for the pop-up's closing animation to end.
        Step(60);
    }
};

TEST_F(RateUsControllerTest, AskedOnlyAfterAWinOnceEnoughCombatsWereFought) {
    auto* c = Controller();
    struct Case {
        int combats;
        bool win;
        bool asked;
    };
    // The first three cases each break one condition, while the last sits exactly on the threshold
    // of 5. It comes last because it leaves a panel open.
    for (const Case& k : {Case{4, true, false}, Case{5, false, false}, Case{0, true, false}, Case{5, true, true}}) {
        SCOPED_TRACE(std::to_string(k.combats) + (k.win ? " won" : " lost"));
        UIRateUs* panel = Ask(c, k.combats, k.win);
        EXPECT_EQ(panel != nullptr, k.asked);
        if (panel) {
            EXPECT_TRUE(panel->gameObject()->ActiveInHierarchy());
            // Opening the panel saves nothing; only a button does.
            EXPECT_EQ(RateUsController::SavedAnswer(), RateUsController::NotAnswered);
        }
    }
}

TEST_F(RateUsControllerTest, NoPostponesThreeDaysAndYesIsFinalEvenAfterARestart) {
    auto* c = Controller();
    Press(Ask(c, 5, true), &UIRateUs::NoButton);
    EXPECT_EQ(RateUsController::SavedAnswer(), RateUsController::Refused);
    EXPECT_EQ(platform->StoreReviewRequests(), 0);

    clock->Advance(86400);
    EXPECT_EQ(Ask(c, 6, true), nullptr);
    // 86400 + 172799 = 259199 s, one second short of the three-day pause.
    clock->Advance(2 * 86400 - 1);
    EXPECT_EQ(Ask(c, 7, true), nullptr);
    clock->Advance(1);  // 259200 s after the refusal
    // Closing counts as no and starts the pause again.
    UIRateUs* panel = Ask(c, 8, true);
    Press(panel, &Plumora::PopupPanel::CloseButton);
    EXPECT_EQ(RateUsController::SavedAnswer(), RateUsController::Refused);
    EXPECT_EQ(Ask(c, 9, true), nullptr);
    // Counted from the close just above, not from the first refusal.
    clock->Advance(3 * 86400);

    Press(Ask(c, 10, true), &UIRateUs::YesButton);
    EXPECT_EQ(RateUsController::SavedAnswer(), RateUsController::Accepted);
    EXPECT_EQ(platform->StoreReviewRequests(), 1);
    const auto& calls = platform->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OpenURL https://store.example/kordan"), calls.end());

    // After a yes no length of time brings the question back, unlike after a no.
    clock->Advance(30 * 86400);
    EXPECT_EQ(Ask(c, 11, true), nullptr);
    // The new controller below has only the saved answer to go by, and 50 combats do not override
    // it.
    GameObject::DestroyImmediate(c->gameObject());
    EXPECT_EQ(Ask(Controller(), 50, true), nullptr);
    EXPECT_EQ(platform->StoreReviewRequests(), 1);
}

TEST_F(RateUsControllerTest, AnUnreadableRefusalTimeAllowsTheQuestion) {
    Plumora::Persistence::SaveEncrypted<int>(RateUsController::RateUsResultSaveKey, RateUsController::Refused);
    // The text does not parse as a time, so no pause can be worked out and the saved refusal alone
    // must not block the question.
    Plumora::Persistence::SaveEncrypted<std::string>(RateUsController::RateUsLastShow, "yesterday-ish");
    EXPECT_NE(Ask(Controller(), 5, true), nullptr);
}

TEST_F(RateUsControllerTest, DetachedListenersNoLongerAnswer) {
    auto* c = Controller();
    UIRateUs* panel = Ask(c, 5, true);
    ASSERT_TRUE(panel);
    int yes = 0;
    // Replaces the controller's own listeners, so the click below raises `yes` and leaves the
    // saved answer untouched.
    panel->ToggleListeners(true, [&] { ++yes; }, {}, {});
    panel->YesButton->onClick.Invoke();
    // With false the callback passed in must not be attached; had it been, the next click would
    // make `yes` 101.
    panel->ToggleListeners(false, [&] { yes += 100; });
    panel->YesButton->onClick.Invoke();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(RateUsController::SavedAnswer(), RateUsController::NotAnswered);
}

}  // namespace
