// The lobby's panels on the real game: settings that are saved, applied at once and kept
// across a restart, a language switch that re-labels the open screens in place, and every
// text of the loot box screens inside its rectangle in both languages.
#include <cmath>
#include <string>

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "content/ui/LobbyPanelsBuilder.h"
#include "content/ui/LootboxScreensBuilder.h"
#include "core/Configs.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "core/TimerFormat.h"
#include "core/VibroController.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "garage/UILobby.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UIGetPartForAd.h"
#include "lootbox/UILootbox.h"
#include "lootbox/UILootboxInfoPanel.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "services/Audio.h"
#include "support/CombatFixture.h"
#include "ui/UIInfoPopUp.h"
#include "ui/UIItemView.h"

namespace {
using Kordan::FLootBox;
using State = FLootBox::EState;
using Kordan::InfoPanelType;
using Plumora::Locale;

// The helpers search the runtime anew at each call, because Restart resets it and a panel pointer
// taken before that must not be used afterwards.
class LobbyPanelsTest : public TestSupport::CombatFixture {
protected:
    void TearDown() override {
        // The ads answer is set through a static call and one test brings up a 1920 by 1080
        // screen, so both are put back here for the tests that follow.
        Kordan::AdsManager::SetAnswer(Kordan::EAdsAnswer::OK);
        CombatFixture::TearDown();
        Engine::Screen::Shutdown();
        Engine::Screen::SetSize(1280, 720);
    }
    void Lobby() {
        BootToLobby();
        Step();
    }
    void Restart() {
        // Resets the runtime but leaves the preferences store in place, so whatever the lobby
        // shows after this boot was read back from saved data.
        Engine::Runtime::Get().Reset();
        log->Clear();
        Lobby();
    }
    static Kordan::LootBoxController& Boxes() { return *Kordan::CGame::I()->LBCtr; }
    static Kordan::UISettingsPanel* Settings() {
        // The true argument lets the search find a panel whose object is inactive, so this works
        // before the settings have been opened.
        return Engine::Runtime::Get().FindFirst<Kordan::UISettingsPanel>(true);
    }
    static Kordan::UILootboxInfoPanel* InfoPanel() {
        // Gives the first panel that is shown, or null when none is, so callers can poll it while
        // a tap takes effect.
        for (auto* p : Engine::Runtime::Get().FindAll<Kordan::UILootboxInfoPanel>())
            if (p->IsPanelShown) return p;
        return nullptr;
    }
    static Kordan::UILootboxRewardPanel* RewardPanel() {
        return Engine::Runtime::Get().FindFirst<Kordan::UILootboxRewardPanel>(true);
    }
    // The settings pop-up, open and taking taps (its window takes none while it punches in).
    void OpenSettings() {
        Tap("SettingsButton");
        ASSERT_TRUE(StepUntil([] { return Settings()->IsPanelShown && !Settings()->IsShowing(); }, 120));
    }
    void SwitchLanguage() {
        // The new language arrives some frames after the click, so the old value is kept and
        // polled against. The handler is called directly, so no tap has to get past panels lying
        // in front. The last step gives the labels a frame to follow.
        const auto before = Plumora::Locale::Get()->CurrentLanguage;
        Settings()->OnLanguageClick();
        ASSERT_TRUE(StepUntil([&] { return Plumora::Locale::Get()->CurrentLanguage != before; }, 120));
        Step();
    }
    // The four states in the row: ready supply box, an opening box, a waiting one, an empty slot.
    void FourStates() {
        // Slot 0 already holds the supply box, so the new boxes must land in slots 1 and 2. Box 1
        // is started first and occupies the opening, which leaves box 2 waiting.
        ASSERT_EQ(Boxes().AddBox("EPIC"), 1);
        Boxes().StartOpen(1);
        ASSERT_EQ(Boxes().AddBox("LEGENDARY"), 2);
        Boxes().StartOpen(2);
        // The opening box is later expected to show 47m 26s, which is 2846 seconds; with the 754
        // passed here that makes 3600, a full hour.
        clock->Advance(754);
        Step(70);
    }
    // Every shown text whose rendered block leaves its rectangle, as "name: text".
    static std::vector<std::string> Overflowing() {
        std::vector<std::string> out;
        for (auto* t : Engine::Runtime::Get().FindAll<Engine::Text>()) {
            // Empty texts and those not active and enabled are skipped, so a hidden panel has to
            // be opened before its texts are measured.
            if (t->text.empty() || !t->IsActiveAndEnabled()) continue;
            Engine::Rect r = t->rectTransform()->LocalRect();
            Engine::TextStyle style;
            // The measuring style uses the font size fitted to the rectangle, so a label that
            // shrinks to fit is judged at its shrunken size. A wrap width of 0 stands for a text
            // that does not wrap.
            style.pixelSize = t->FittedFontSize({r.w, r.h});
            style.style = t->fontStyle;
            style.wrapWidth = t->wrap ? static_cast<int>(std::floor(r.w)) : 0;
            style.lineSpacing = t->lineSpacing;
            Engine::Vec2 s = Engine::Fonts::Measure(t->text, style);
            // Half a pixel of excess is tolerated for rounding: in a rectangle 200 wide, a text of
            // 200.4 passes and one of 200.6 is reported.
            if (s.x > r.w + 0.5f || s.y > r.h + 0.5f) out.push_back(t->gameObject()->Name() + ": " + t->text);
        }
        return out;
    }
};

TEST_F(LobbyPanelsTest, EverySwitchIsSavedAppliedAtOnceAndKeptAcrossARestart) {
    Lobby();
    OpenSettings();
    auto* panel = Settings();
    // A failed ASSERT inside OpenSettings ends only that helper, so the test checks the panel
    // again before using it.
    ASSERT_TRUE(panel && panel->IsPanelShown);
    EXPECT_TRUE(panel->bMusicOn);
    EXPECT_TRUE(panel->bSFXOn);
    Tap("MusicButton");
    EXPECT_FALSE(panel->bMusicOn);
    EXPECT_EQ(Plumora::Audio::BGMusicVolume(), 0.f);
    EXPECT_TRUE(panel->MusicOffImage->Enabled());
    EXPECT_FALSE(panel->MusicOnImage->Enabled());
    EXPECT_EQ(panel->MusicLabel->color, panel->LabelColors[0]);
    Tap("SoundsButton");
    EXPECT_EQ(Plumora::Audio::SFXVolume(), 0.f);
    // The starting state is read instead of assumed; the tap must invert it, and the saved number
    // must be 0 if vibration was on and 1 if it was off.
    const bool vibroBefore = Plumora::VibroController::IsEnabled();
    Tap("VibroButton");
    EXPECT_NE(Plumora::VibroController::IsEnabled(), vibroBefore);
    EXPECT_EQ(Plumora::Persistence::Vibration(), vibroBefore ? 0 : 1);

    Restart();
    // These are read before the settings are opened again, which shows that booting applies the
    // saved values without help from the panel.
    EXPECT_EQ(Plumora::Persistence::BGMusic(), 0);
    EXPECT_EQ(Plumora::Persistence::Sounds(), 0);
    EXPECT_EQ(Plumora::Audio::BGMusicVolume(), 0.f);
    EXPECT_NE(Plumora::VibroController::IsEnabled(), vibroBefore);
    OpenSettings();
    EXPECT_FALSE(Settings()->bMusicOn);
    EXPECT_FALSE(Settings()->bSFXOn);
    EXPECT_TRUE(Settings()->MusicOffImage->Enabled());
    EXPECT_EQ(Settings()->Version->text, "v.1.0.0");
}

TEST_F(LobbyPanelsTest, SwitchingTheLanguageRelabelsTheOpenScreensInPlace) {
    Lobby();
    FourStates();
    Tap("BoxSlot2");
    ASSERT_TRUE(StepUntil([] { return InfoPanel() != nullptr; }, 60));
    RewardPanel()->Show({Plumora::Item::Make("WEAPON", Boxes().GetMyBox(0)->UID, 1)});
    // The slot's view is looked up once and kept over the switch, so the later checks prove that
    // the same object was re-labelled and not replaced.
    Kordan::UILootbox* opening = Engine::GameObject::Find("BoxSlot1")->GetComponent<Kordan::UILootbox>();
    ASSERT_EQ(opening->TimerLabel->text, "47m 26s");
    Settings()->gameObject()->SetActive(true);  // as opened over the lobby
    SwitchLanguage();
    EXPECT_EQ(InfoPanel()->TitleText->text, "Легендарный ящик");
    // A search from position 0 that must match at 0 is a "starts with" test; the time after the
    // prefix is left open, and the whole text is printed on failure.
    EXPECT_EQ(InfoPanel()->TimerText->text.rfind("Откроется через ", 0), 0u) << InfoPanel()->TimerText->text;
    EXPECT_EQ(opening->TitleLabel->text, "Эпический ящик");
    // The digits must equal those before the switch although frames have passed since, because the
    // remaining time follows the test clock, which is not advanced again.
    EXPECT_EQ(opening->TimerLabel->text, "47м 26с");
    EXPECT_EQ(Engine::GameObject::Find("BoxSlot3")->GetComponent<Kordan::UILootbox>()->StateLabel->text, "Пустой слот");
    EXPECT_EQ(Settings()->LanguageLabel->text, "Русский");
    EXPECT_EQ(Settings()->MusicLabel->text, "Музыка");
}

TEST_F(LobbyPanelsTest, NoTextOfTheLootBoxScreensLeavesItsRectangleInEitherLanguage) {
    // The larger screen is brought up before the lobby is booted, so the rectangles are laid out
    // for this size.
    ASSERT_TRUE(Engine::Screen::InitHeadless(1920, 1080));
    Lobby();
    FourStates();
    // The first pass runs in the starting language and switches at its end; the second walks
    // through the same screens in Russian.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "en" : "ru");
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "lobby";
        Tap("BoxSlot2");
        // The panel is null until it is shown, and its entrance must be over before its texts are
        // measured.
        ASSERT_TRUE(StepUntil([] { return InfoPanel() && !InfoPanel()->IsShowing(); }, 120));
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "information panel";
        InfoPanel()->Close();
        Step(60);
        // Seven separate entries of one currency fill the reward panel with several cards, and the
        // five-digit amount makes their labels wide.
        Plumora::ItemList seven;
        for (const char* uid : {"SOFT", "SOFT", "SOFT", "SOFT", "SOFT", "SOFT", "SOFT"})
            seven.push_back(Plumora::Item::Make("SOFT", uid, 12345));
        RewardPanel()->Show(seven);
        // The cards get 240 frames to appear; texts not yet active would be skipped by the
        // measurement and prove nothing.
        Step(60 * 4);
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "reward panel";
        Tap("RewardOKButton");
        OpenSettings();
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "settings";
        // The switch has to come before Close, while the settings are still open, so that the
        // second pass starts with a lobby already in Russian.
        if (pass == 0) SwitchLanguage();
        Settings()->Close();
        Step(60);
    }
}

// The lobby's information pop-ups: three at most; the next one re-uses the oldest, in front
// with its new text. The text comes from the kind, the given text id, or for COMING_SOON with
// seconds the opens-in text and the time left.
TEST_F(LobbyPanelsTest, AFourthInformationPopUpReusesTheOldestInFrontWithItsNewText) {
    Lobby();
    auto* lobby = Engine::Runtime::Get().FindFirst<Kordan::UILobby>();
    ASSERT_TRUE(lobby);
    struct Case {
        InfoPanelType type;
        int seconds;
        const char* textId;
        std::string expected;
    };
    // There are five cases for at most three pop-ups, so the fourth and fifth have to re-use the
    // first and the second.
    const Case cases[] = {
        {InfoPanelType::NO_ADS, 0, "", "No video is available right now. Please try again later."},
        {InfoPanelType::COMING_SOON, 0, "", Locale::GetText("SID_COMING_SOON")},
        {InfoPanelType::ERROR, 0, "SID_OK", Locale::GetText("SID_OK")},
        {InfoPanelType::COMING_SOON, 90, "", Locale::GetText("SID_OPENS_IN") + Plumora::TimerFormat::ShortTime(90)},
        {InfoPanelType::NO_INTERNET, 0, "", Locale::GetText("SID_NO_INTERNET")},
    };
    std::vector<Kordan::UIInfoPopUp*> made;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        // An expected text that still begins with SID_ would mean the lookup gave back the id, and
        // the comparison below could then pass without real wording.
        EXPECT_EQ(c.expected.rfind("SID_", 0), std::string::npos) << "a text of the language tables";
        lobby->ShowInfoPanel(c.type, c.seconds, c.textId);
        Step(3);  // a new pop-up's template arrives on a later frame
        // The expected sizes are 1, 2, 3, 3, 3: the list grows to its limit and then stays there.
        // The pop-up shown last is at its back, re-used or not.
        ASSERT_EQ(lobby->InfoPanels.size(), std::min<std::size_t>(i + 1, Kordan::UILobby::MaxInfoPanels));
        auto* newest = lobby->InfoPanels.back().Get();
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->Description->text, c.expected);
        EXPECT_TRUE(newest->gameObject()->ActiveSelf());
        EXPECT_EQ(newest->gameObject()->Parent()->Children().back(), newest->gameObject()) << "drawn in front";
        // Case 3 must return the pop-up made in case 0, and case 4 the one from case 1, so re-use
        // goes round in order of age.
        if (i < Kordan::UILobby::MaxInfoPanels)
            made.push_back(newest);
        else
            EXPECT_EQ(newest, made[i - Kordan::UILobby::MaxInfoPanels]) << "the oldest, re-used";
    }
    Step(60 * 2);
    for (auto* p : made) EXPECT_FALSE(p->gameObject()->ActiveSelf()) << "each hides after its time";
}

// An item card for a currency shows its icon and amount and leaves the rarity label alone; a
// part's card names and colours its rarity.
TEST_F(LobbyPanelsTest, ACurrencyCardShowsIconAndAmountAndLeavesTheRarityAlone) {
    Lobby();
    const auto parts = Kordan::Configs::I()->AllSpares->GetAllPartsAsItems();
    ASSERT_FALSE(parts.empty());
    auto partItem = Plumora::Item::Make(parts.front()->Type, parts.front()->UID, 3);
    // The item carries type, id and amount, while the rarity comes from this configuration entry,
    // which the last checks compare with the card.
    auto anyPart = Kordan::Configs::I()->AllSpares->GetByUID(partItem->UID);
    ASSERT_TRUE(anyPart);
    auto* canvas = RewardPanel()->gameObject()->Parent();
    auto make = [&](const Plumora::ItemPtr& item) {
        auto* view = Kordan::Content::ItemViewTemplate()->Instantiate(canvas)->GetComponent<Kordan::UIItemView>();
        // Text and colour are set to known values before BeginPlay, so a label the card leaves
        // alone can be told from one it writes.
        view->RarityLabel->text = "as built";
        view->RarityLabel->color = Engine::Color::White();
        view->BeginPlay(item);
        return view;
    };
    auto* coins = make(Plumora::Item::Make("SOFT", "SOFT", 250));
    auto* wheel = make(partItem);
    // The card's own picture is the coin; the parts' atlas has no currency, so it stays.
    const auto coin = coins->ItemIcon->sprite;
    ASSERT_TRUE(coin);
    Step(3);
    EXPECT_EQ(coins->AmountLabel->text, "250");
    EXPECT_EQ(coins->ItemIcon->sprite, coin) << "the coin's icon";
    EXPECT_EQ(coins->RarityLabel->text, "as built");
    EXPECT_EQ(coins->RarityLabel->color, Engine::Color::White());
    EXPECT_EQ(wheel->AmountLabel->text, "3");
    EXPECT_TRUE(wheel->ItemIcon->sprite);
    EXPECT_NE(wheel->ItemIcon->sprite, coin) << "the part's own icon";
    EXPECT_EQ(wheel->RarityLabel->text, Locale::GetText(std::string("SID_") + Kordan::ToString(anyPart->Rarity)));
    EXPECT_EQ(wheel->RarityLabel->color, Kordan::KordanStatics::GetRarityColor(anyPart->Rarity));
}

// The free part for a video: granted once and saved on the video's success only; otherwise
// the offer stays as it was, and the screen tells why.
TEST_F(LobbyPanelsTest, TheFreePartIsGrantedOnceAndSavedOnlyWhenTheVideoSucceeds) {
    using Kordan::EAdsAnswer;
    struct Case {
        const char* name;
        EAdsAnswer answer;
        bool bGranted;
    };
    const Case cases[] = {{"ok", EAdsAnswer::OK, true},
                          {"fail", EAdsAnswer::FAIL, false},
                          {"dismiss", EAdsAnswer::DISMISS, false},
                          {"none", EAdsAnswer::NONE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Get().Reset();
        // A fresh store for each case, unlike Restart, which keeps it: a part saved by the
        // successful case must not be loaded in the next one.
        Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
        log->Clear();
        Lobby();
        Kordan::AdsManager::SetAnswer(c.answer);
        auto* offer = Engine::Runtime::Get().FindFirst<Kordan::UIGetPartForAd>();
        ASSERT_TRUE(offer && offer->MyItem);
        // Holds on to the offered item, because a successful video puts another one in the offer
        // while the checks still need the first one's type, id and amount.
        const auto item = offer->MyItem;
        auto owned = [&] {
            auto it = Kordan::CGame::I()->MyUser->Data.Inv.Get(item->Type, item->UID);
            return it ? it->Amount : 0;
        };
        // Loads the user from storage instead of reading the live one, so a grant that was made
        // but not saved shows up as a difference. A part not in the inventory counts as 0.
        auto saved = [&] {
            auto it = Kordan::User::LoadData().Inv.Get(item->Type, item->UID);
            return it ? it->Amount : 0;
        };
        const int before = owned();
        Tap("FreePartButton");
        auto* ads = Kordan::AdsManager::Get();
        if (c.answer == EAdsAnswer::NONE) {
            EXPECT_FALSE(ads->IsShowing());
            Step(3);
            auto* lobby = Engine::Runtime::Get().FindFirst<Kordan::UILobby>();
            ASSERT_FALSE(lobby->InfoPanels.empty());
            EXPECT_EQ(lobby->InfoPanels.back()->Description->text,
                      "No video is available right now. Please try again later.");
        } else {
            EXPECT_TRUE(ads->IsShowing());
            EXPECT_FALSE(offer->AdButtton->interactable);
            EXPECT_EQ(owned(), before) << "nothing before the answer";
            // The failure caption may be visible for part of the wait only, so each poll looks for
            // it and the flag stays set once it has been seen.
            bool bSaidFailed = false;
            ASSERT_TRUE(StepUntil(
                [&] {
                    auto* caption = ads->gameObject()->FindChild("Caption");
                    bSaidFailed =
                        bSaidFailed || (caption && caption->ActiveInHierarchy() &&
                                        caption->GetComponent<Engine::Text>()->text == "The video could not be played");
                    return !ads->IsShowing();
                },
                60 * 10));
            EXPECT_EQ(bSaidFailed, c.answer == EAdsAnswer::FAIL);
        }
        Step(60 * 2);
        EXPECT_TRUE(offer->AdButtton->interactable);
        // With 3 owned and an offer of 2, success must give 5 and the other answers must leave 3.
        EXPECT_EQ(owned(), before + (c.bGranted ? item->Amount : 0));
        EXPECT_EQ(saved(), owned());
        if (c.bGranted) {
            ASSERT_TRUE(RewardPanel()->IsShown());
            ASSERT_EQ(RewardPanel()->RewardViews.size(), 1u);
            EXPECT_EQ(RewardPanel()->RewardViews[0]->AmountLabel->text, std::to_string(item->Amount));
            EXPECT_NE(offer->MyItem, item) << "a new part is on offer";
        } else {
            EXPECT_FALSE(RewardPanel()->IsShown());
            EXPECT_EQ(offer->MyItem, item) << "the offer stays as it was";
        }
        // Another 600 frames pass so that a second grant arriving late would still be caught.
        Step(60 * 10);
        EXPECT_EQ(owned(), before + (c.bGranted ? item->Amount : 0)) << "once";
    }
}

}  // namespace
