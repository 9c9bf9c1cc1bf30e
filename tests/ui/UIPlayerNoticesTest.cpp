/*
 * Queues player notices through Persistence before the game has booted and checks that the lobby
 * then shows them one at a time. ShownText is empty while no notice is up, so waiting for it to be
 * filled is how the test finds the next one after CloseShown.
 */
#include "core/Persistence.h"
#include "engine/ui/Text.h"
#include "support/CombatFixture.h"
#include "ui/UIPlayerNotices.h"

using namespace Engine;
using Plumora::Persistence;

class UIPlayerNoticesTest : public TestSupport::CombatFixture {
protected:
    static Plumora::UIPlayerNotices* Notices() { return Runtime::Get().FindFirst<Plumora::UIPlayerNotices>(); }
    // The visible text of the pop-up that is up, or empty.
    static std::string ShownText() {
        auto* n = Notices();
        // Leaves before Popups is indexed, since without a shown notice there is no key to look
        // up.
        if (!n || n->ShownNotice().empty()) return {};
        auto* popup = n->Popups[n->ShownNotice()].Get();
        std::vector<Text*> texts;
        popup->gameObject()->GetComponentsInChildren<Text>(texts);
        for (auto* t : texts)
            if (t->gameObject()->Name() == "Text" && t->gameObject()->ActiveInHierarchy()) return t->text;
        return {};
    }
};

TEST_F(UIPlayerNoticesTest, TheLobbyShowsEachNoticeInTurnOverEverythingElse) {
    Persistence::NotifyPlayer(Persistence::NoticeStoreRecovered);
    Persistence::NotifyPlayer(Persistence::NoticeSavingFailed);
    Persistence::NotifyPlayer(Persistence::NoticeSavingFailed);  // told once
    BootToLobby();
    ASSERT_TRUE(StepUntil([] { return !ShownText().empty(); }, 600));
    EXPECT_EQ(ShownText(),
              "Your saved game was damaged. The damaged file was kept aside and everything that could still be read "
              "was carried over.");
    EXPECT_FALSE(Tappable("PlayButton"));  // the pop-up covers the lobby
    Notices()->CloseShown();
    ASSERT_TRUE(StepUntil([] { return !ShownText().empty(); }, 600));
    // Compares only the beginning: rfind from position 0 gives 0 exactly when the text starts with
    // these words.
    EXPECT_EQ(ShownText().rfind("Your progress is not being saved", 0), 0u) << ShownText();
    Notices()->CloseShown();
    EXPECT_TRUE(StepUntilTappable("PlayButton", 600));
    // The repeated notice would turn up here as a third pop-up.
    EXPECT_TRUE(ShownText().empty());
}
