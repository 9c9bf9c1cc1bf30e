// The lobby's loot box screens played by taps on the real game: the slot widgets follow the
// controller's real-time timers, a ready box opens into the inventory and the reward panel,
// a waiting box starts through its information panel, and an opening box opens at once for
// a rewarded video, granted only on the video's success.
#include <cstdio>
#include <string>

#include "car/KordanStatics.h"
#include "content/Autoplay.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UILootbox.h"
#include "lootbox/UILootboxInfoPanel.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "services/AdsManager.h"
#include "support/CombatFixture.h"
#include "ui/UIInfoPopUp.h"
#include "ui/UIResVFX.h"
#include "ui/UIResVFXBunch.h"

namespace {
using Kordan::AdsManager;
using Kordan::EAdsAnswer;
using Kordan::FLootBox;
using State = FLootBox::EState;

class UILootboxTest : public TestSupport::CombatFixture {
protected:
    void TearDown() override {
        AdsManager::SetAnswer(EAdsAnswer::OK);
        CombatFixture::TearDown();
    }
    // The lobby with its widgets started.
    void Lobby() {
        BootToLobby();
        Step();
    }
    void Restart() {
        Engine::Runtime::Get().Reset();
        log->Clear();
        Lobby();
    }
    static Kordan::LootBoxController& Boxes() { return *Kordan::CGame::I()->LBCtr; }
    static Kordan::UILootbox* Widget(int i) {
        auto* g = Engine::GameObject::Find("BoxSlot" + std::to_string(i));
        return g ? g->GetComponent<Kordan::UILootbox>() : nullptr;
    }
    static std::string Shown(Engine::Text* t) {
        return t && t->gameObject()->ActiveInHierarchy() ? t->text : std::string("<hidden>");
    }
    static Kordan::UILootboxInfoPanel* InfoPanel() {
        for (auto* p : Engine::Runtime::Get().FindAll<Kordan::UILootboxInfoPanel>())
            if (p->IsPanelShown) return p;
        return nullptr;
    }
    static Kordan::UILootboxRewardPanel* RewardPanel() {
        return Engine::Runtime::Get().FindFirst<Kordan::UILootboxRewardPanel>(true);
    }
    static int Items() {
        int n = 0;
        for (auto& [type, byUid] : *Kordan::CGame::I()->MyUser->Data.Inv.Data)
            for (auto& [uid, item] : byUid) n += item ? item->Amount : 0;
        return n;
    }
    // The items of the saved profile, read back from the store.
    static int SavedItems() {
        auto data = Kordan::User::LoadData();
        int n = 0;
        for (auto& [type, byUid] : *data.Inv.Data)
            for (auto& [uid, item] : byUid) n += item ? item->Amount : 0;
        return n;
    }
    // Taps the slot and waits until its information panel takes taps (not while it punches in).
    void OpenInfoPanel(int slot) {
        Tap("BoxSlot" + std::to_string(slot));
        ASSERT_TRUE(StepUntil([] { return InfoPanel() && !InfoPanel()->IsShowing(); }, 120));
    }
    // A RARE box in slot 1 set to need 600 s, opening since now.
    void OpeningBoxOf600s() {
        ASSERT_EQ(Boxes().AddBox("RARE"), 1);
        Boxes().GetMyBox(1)->OpenConditions->MaxAmount = 600;
        Boxes().StartOpen(1);
        ASSERT_EQ(Boxes().GetMyBox(1)->State, State::OPENING);
    }
};

TEST_F(UILootboxTest, EveryStateHasItsLookAndTheCountdownFollowsTheWallClockAcrossARestart) {
    Lobby();
    ASSERT_EQ(Widget(4), nullptr) << "one widget per configured slot";
    OpeningBoxOf600s();
    ASSERT_EQ(Boxes().AddBox("EPIC"), 2);
    Boxes().StartOpen(2);  // over the limit: stays NEW
    clock->Advance(150);
    Step(70);

    auto* ready = Widget(0);  // a new profile's supply box is ready
    EXPECT_TRUE(ready->IsReadyAnimOn());
    EXPECT_TRUE(ready->DoneCheckmark->ActiveSelf());
    EXPECT_FALSE(ready->TimerSlider->gameObject()->ActiveSelf());
    EXPECT_EQ(Shown(ready->StateLabel.Get()), "Open");
    EXPECT_EQ(Shown(ready->TitleLabel.Get()), "Supply box");

    auto* opening = Widget(1);
    EXPECT_EQ(Shown(opening->TimerLabel.Get()), "7m 30s");
    EXPECT_FLOAT_EQ(opening->TimerSlider->Value(), 0.75f);
    EXPECT_FALSE(opening->IsReadyAnimOn());
    EXPECT_FALSE(opening->DoneCheckmark->ActiveSelf());
    EXPECT_EQ(Shown(opening->StateLabel.Get()), "<hidden>");

    auto* waiting = Widget(2);  // a NEW box shows the ready look and offers to start
    EXPECT_TRUE(waiting->IsReadyAnimOn());
    EXPECT_TRUE(waiting->DoneCheckmark->ActiveSelf());
    EXPECT_EQ(Shown(waiting->StateLabel.Get()), "Start opening");

    auto* empty = Widget(3);
    EXPECT_TRUE(empty->EmptyImageGO->ActiveSelf());
    EXPECT_FALSE(empty->BoxIcon->gameObject()->ActiveSelf());
    EXPECT_FALSE(empty->MyButton->interactable);
    EXPECT_EQ(Shown(empty->StateLabel.Get()), "Empty slot");

    // Closed for ten minutes: the stored time stamp makes the box ready on the first tick.
    clock->Advance(10 * 60);
    Restart();
    Step(70);
    EXPECT_EQ(Boxes().GetMyBox(1)->State, State::READY_TO_OPEN);
    EXPECT_TRUE(Widget(1)->IsReadyAnimOn());
    EXPECT_FALSE(Widget(1)->TimerSlider->gameObject()->ActiveSelf());
    EXPECT_EQ(Shown(Widget(1)->StateLabel.Get()), "Open");
}

TEST_F(UILootboxTest, AReadyBoxOpensIntoTheInventoryAndTheRewardPanelWithoutAnInfoPanel) {
    Lobby();
    const int before = Items();
    Tap("BoxSlot0");
    EXPECT_EQ(InfoPanel(), nullptr);
    auto supply = Boxes().GetMyBox(0);
    ASSERT_TRUE(supply);
    EXPECT_EQ(supply->State, State::OPENING) << "a supply box starts over in its slot";
    const int gained = Items() - before;
    EXPECT_GT(gained, 0);
    EXPECT_EQ(SavedItems(), Items());
    auto* panel = RewardPanel();
    ASSERT_TRUE(panel && panel->IsShown());
    int shown = 0;
    for (auto& v : panel->RewardViews) shown += v ? v->Shown()->Amount : 0;
    EXPECT_EQ(shown, gained);

    Step(60 * 4);  // every card in, then the OK button
    Tap("RewardOKButton");
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->RewardViews.empty());
    Step(30);
    EXPECT_EQ(Engine::GameObject::Find("Profile")->GetComponent<Engine::Text>()->text,
              "Fights: 0   Wins: 0   Spare parts: " + std::to_string(Items()));
}

TEST_F(UILootboxTest, AWaitingBoxStartsFromItsInfoPanelOnlyWithinTheOpeningLimit) {
    Lobby();
    ASSERT_EQ(Boxes().AddBox("EPIC"), 1);
    ASSERT_EQ(Boxes().AddBox("RARE"), 2);
    Step();
    OpenInfoPanel(1);
    auto* panel = InfoPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->TitleText->text, "Epic box");
    EXPECT_EQ(panel->TitleText->color, Kordan::KordanStatics::GetRarityColor(Kordan::FSparePart::ERarity::EPIC));
    EXPECT_TRUE(panel->StartOpenButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(panel->SpeedupButton->gameObject()->ActiveSelf());
    EXPECT_EQ(panel->TimerText->text, "Opens in 1h 0m");
    Tap("StartOpenButton");
    EXPECT_EQ(Boxes().GetMyBox(1)->State, State::OPENING);
    ASSERT_TRUE(StepUntil([] { return InfoPanel() == nullptr; }, 120)) << "a started box's panel closes";

    OpenInfoPanel(2);
    Tap("StartOpenButton");
    EXPECT_EQ(Boxes().GetMyBox(2)->State, State::NEW);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "Simultaneous opening boxes limit reached!"));
    EXPECT_TRUE(InfoPanel()) << "a refused start leaves the panel open";
    // ... and the player is told why on screen, not only in the log.
    Step(20);
    Kordan::UIInfoPopUp* said = nullptr;
    for (auto* p : Engine::Runtime::Get().FindAll<Kordan::UIInfoPopUp>())
        if (p->IsPanelShown && p->gameObject()->ActiveInHierarchy()) said = p;
    ASSERT_NE(said, nullptr) << "no pop-up tells why the box did not start";
    EXPECT_EQ(said->Description->text, "Another box is opening. Only one opens at a time.");
}

// Whatever the video answers, the speed-up grants the box once or not at all, and the save
// agrees with the screen.
TEST_F(UILootboxTest, TheSpeedUpOpensTheBoxOnlyOnTheVideosSuccess) {
    struct Case {
        const char* name;
        EAdsAnswer answer;
        bool bLeaveScene;  // the lobby goes away while the video plays
        bool bGranted;
    };
    const Case cases[] = {{"ok", EAdsAnswer::OK, false, true},
                          {"fail", EAdsAnswer::FAIL, false, false},
                          {"dismiss", EAdsAnswer::DISMISS, false, false},
                          {"none", EAdsAnswer::NONE, false, false},
                          {"scene change", EAdsAnswer::OK, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Get().Reset();
        Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
        log->Clear();
        AdsManager::SetAnswer(c.answer);
        Lobby();
        OpeningBoxOf600s();
        Step();
        const int before = Items();
        OpenInfoPanel(1);
        Tap("SpeedupButton");
        if (c.answer == EAdsAnswer::NONE) {
            EXPECT_FALSE(AdsManager::Get()->IsShowing());
            auto* popup = Engine::GameObject::Find("InfoPopUp");
            ASSERT_TRUE(popup && popup->ActiveSelf());
            EXPECT_EQ(popup->FindChild("Description")->GetComponent<Engine::Text>()->text,
                      "No video is available right now. Please try again later.");
            EXPECT_TRUE(InfoPanel()->SpeedupButton->interactable);
        } else {
            EXPECT_TRUE(AdsManager::Get()->IsShowing());
            EXPECT_EQ(Boxes().GetMyBox(1)->State, State::OPENING) << "nothing before the answer";
            EXPECT_FALSE(InfoPanel()->SpeedupButton->interactable);
        }
        if (c.bLeaveScene) {
            Engine::SceneManager::LoadScene(Constants::Scenes::Lobby);
            Step(2);
        }
        StepUntil([] { return !AdsManager::Get()->IsShowing(); }, 60 * 10);
        Step(2);
        EXPECT_FALSE(AdsManager::Get()->IsShowing());
        if (c.bGranted) {
            EXPECT_EQ(Boxes().GetMyBox(1), nullptr);
            EXPECT_GT(Items(), before);
            EXPECT_TRUE(RewardPanel()->IsShown());
            EXPECT_TRUE(StepUntil([] { return InfoPanel() == nullptr; }, 120)) << "the panel closes after success";
        } else {
            ASSERT_TRUE(Boxes().GetMyBox(1));
            EXPECT_EQ(Boxes().GetMyBox(1)->State, State::OPENING);
            EXPECT_EQ(Items(), before);
            if (!c.bLeaveScene) {
                ASSERT_TRUE(InfoPanel());
                EXPECT_TRUE(InfoPanel()->SpeedupButton->interactable);
            }
        }
        EXPECT_EQ(SavedItems(), Items());
    }
}

TEST_F(UILootboxTest, SevenRewardsPopInOnTheirTimingsAndTheOkButtonFollows) {
    Lobby();
    Plumora::ItemList reward;
    for (int i = 0; i < 7; ++i) reward.push_back(Plumora::Item::Make("SOFT", "SOFT", i + 1));
    auto* panel = RewardPanel();
    panel->Show(reward);
    ASSERT_EQ(panel->RewardViews.size(), 7u);
    auto scale = [](Engine::GameObject* g) { return g->Local().scale.x; };
    auto* ok = panel->CloseButton->gameObject();
    // Frame by frame at 60 a second: item k leaves 0 just after 0.5 + 0.5 k s, OK after 3.0 s.
    std::vector<int> firstFrame(8, -1);
    for (int f = 1; f <= 60 * 5; ++f) {
        Step();
        for (int k = 0; k < 7; ++k)
            if (firstFrame[k] < 0 && scale(panel->RewardViews[k]->gameObject()) > 0) firstFrame[k] = f;
        if (firstFrame[7] < 0 && scale(ok) > 0) firstFrame[7] = f;
    }
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(firstFrame[k] / 60.0, 0.5 + 0.5 * k, 2.5 / 60) << "item " << k;
    EXPECT_NEAR(firstFrame[7] / 60.0, 3.0, 2.5 / 60);
    for (auto& v : panel->RewardViews) EXPECT_FLOAT_EQ(scale(v->gameObject()), 1.f);
    EXPECT_FLOAT_EQ(scale(ok), 1.f);
}

// Each part won sends a burst of its stars, one per unit, into the car (the way into the
// garage) once its card has grown in; a box sends none; every star goes back to its pool.
TEST_F(UILootboxTest, ThePartsWonFlyIntoTheCarAsStars) {
    Lobby();
    auto* panel = RewardPanel();
    ASSERT_TRUE(panel->BurstDestination);
    EXPECT_EQ(panel->BurstDestination->Name(), "CarTapArea");
    auto owned = Kordan::CGame::I()->MyUser->Data.Inv.Data->begin()->second.begin()->second;
    panel->Show({Plumora::Item::Make("LootBox", "COMMON", 1), Plumora::Item::Make(owned->Type, owned->UID, 3)});
    auto flying = [] {
        std::vector<Kordan::UIResVFX*> out;
        for (auto* s : Engine::Runtime::Get().FindAll<Kordan::UIResVFX>(true))
            if (s->gameObject()->ActiveInHierarchy()) out.push_back(s);
        return out;
    };
    // The second card is in after 0.5 + 0.5 + 0.5 s: its burst starts then, the box's never.
    Step(60 * 3 / 2 - 6);
    EXPECT_TRUE(flying().empty());
    Step(18);  // the stars show one after another, 0.08 s apart
    auto stars = flying();
    ASSERT_EQ(stars.size(), 3u);
    Step(30);
    const auto plainStar = Engine::Sprites::Load("art/ui/Star.svg");
    for (auto* s : stars) {
        auto sprite = s->GetComponent<Engine::Image>()->sprite;
        EXPECT_TRUE(sprite && sprite != plainStar) << "the part's icon took the plain star's place";
    }
    // The last star leaves 0.16 s after the first and flies 0.35 + 0.6 s.
    Step(60 * 2);
    EXPECT_TRUE(flying().empty());
    for (auto* b : Engine::Runtime::Get().FindAll<Kordan::UIResVFXBunch>(true))
        EXPECT_FALSE(b->gameObject()->ActiveInHierarchy());
}

// The autoplay in-process: a full row loses the combat's box, and says so.
TEST_F(UILootboxTest, AutoplayCountsABoxLostForWantOfASlot) {
    AdsManager::SetAnswer(EAdsAnswer::NONE);  // no video frees a slot before the fight
    Engine::AppOptions o;
    o.headless = true;
    Engine::Application app(o);
    ASSERT_TRUE(app.Init());
    BootToLobby();
    for (int i = 0; i < 3; ++i) ASSERT_GE(Boxes().AddBox("LEGENDARY"), 1);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    Kordan::Content::AutoplayOptions options;
    options.Out = out;
    EXPECT_EQ(Kordan::Content::RunAutoplay(app, options), 0);
    std::rewind(out);
    std::string text;
    for (int ch; (ch = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(ch));
    std::fclose(out);

    EXPECT_NE(text.find(", reward COMMON box lost: no free slot\n"), std::string::npos) << text;
    EXPECT_NE(text.find("; boxes 0 won, 1 lost for want of a slot, 1 opened; "), std::string::npos) << text;
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "There is no free slot!"));
    // The row keeps what it held: the supply box started over and the three waiting boxes,
    // one of them started by the autoplay before the fight.
    EXPECT_EQ(Boxes().GetMyBox(0)->State, State::OPENING);
    int opening = 0;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Boxes().GetMyBox(i));
        EXPECT_EQ(Boxes().GetMyBox(i)->UID, "LEGENDARY");
        opening += Boxes().GetMyBox(i)->State == State::OPENING ? 1 : 0;
    }
    EXPECT_EQ(opening, 1);
}

}  // namespace
