// The combat's screens played by taps on the real game: the result screen's sequence (title,
// progress bar, box, roulette on the last combat of a cycle, the offer to open the box now or
// to lose it), the roulette's maths, the HUD and the information pop-ups. Every reward path
// is checked against what the screen showed, in the saved profile and in the loot box row
// after a restart.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/CombatRouletteCTR.h"
#include "combat/UICombat.h"
#include "combat/UICombatEnd.h"
#include "combat/UICombatTimerIndicator.h"
#include "combat/UILootboxesFullPanel.h"
#include "combat/UIRewardRoulette.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "services/AdsManager.h"
#include "support/CombatFixture.h"
#include "ui/RateUsController.h"

namespace {
using Kordan::AdsManager;
using Kordan::CGame;
using Kordan::EAdsAnswer;
using Kordan::FLootBox;
using Kordan::UICombatEnd;
using Kordan::UIRewardRoulette;

class UICombatScreensTest : public TestSupport::CombatFixture {
protected:
    void TearDown() override {
        AdsManager::SetAnswer(EAdsAnswer::OK);
        CombatFixture::TearDown();
    }
    static Kordan::LootBoxController& Boxes() { return *CGame::I()->LBCtr; }
    static UICombatEnd* End() { return mode() && mode()->UI ? mode()->UI->CEnd.Get() : nullptr; }
    static UIRewardRoulette* Roulette() {
        auto* rr = mode() && mode()->UI ? mode()->UI->RRoulette.Get() : nullptr;
        return rr && rr->gameObject()->ActiveInHierarchy() ? rr : nullptr;
    }
    static std::vector<std::string> SlotUIDs() {
        std::vector<std::string> out;
        for (auto& b : Boxes().PlayerBoxes.Slots) out.push_back(FLootBox::IsEmpty(b) ? std::string() : b->UID);
        return out;
    }
    static std::vector<std::string> SavedSlotUIDs() {
        std::vector<std::string> out;
        auto saved = Boxes().Load();
        if (saved)
            for (auto& b : saved->Slots) out.push_back(FLootBox::IsEmpty(b) ? std::string() : b->UID);
        return out;
    }
    static int Items() {
        int n = 0;
        for (auto& [type, byUid] : *CGame::I()->MyUser->Data.Inv.Data)
            for (auto& [uid, item] : byUid) n += item ? item->Amount : 0;
        return n;
    }
    static int SavedItems() {
        auto data = Kordan::User::LoadData();
        int n = 0;
        for (auto& [type, byUid] : *data.Inv.Data)
            for (auto& [uid, item] : byUid) n += item ? item->Amount : 0;
        return n;
    }
    void FillSlots() {
        while (Boxes().FreeSlotIndex() >= 0) ASSERT_GE(Boxes().AddBox("COMMON"), 0);
    }
    void SetCombatsDone(int n) {
        auto* user = CGame::I()->MyUser.Get();
        user->UpdateStats(Constants::UserStats::TotalCombats, n - Stat("TotalCombats"));
        user->SaveStats();
    }
    // From the fight to the result screen's roulette or button stage.
    void FightToResult(bool bWin) {
        KillPilot(car(bWin ? 1 : 0));
        ASSERT_TRUE(StepUntil([] { return Roulette() || (End() && End()->IsAtButtonStage()); }, 600));
    }
    // Waits until the offer panel is up and takes taps (not while it punches in).
    void WaitForOffer() {
        ASSERT_TRUE(StepUntil([] { return End()->OfferPanel() && !End()->OfferPanel()->IsShowing(); }, 180));
    }
    // Waits for the video stand-in's answer (it plays on real time, stepped here).
    void WaitForVideo() {
        ASSERT_TRUE(StepUntil([] { return !AdsManager::Get()->IsShowing(); }, 60 * 12));
        Step(2);
    }
};

// ------------------------------------------------------------------ every reward path

struct RewardPath {
    const char* Name;
    bool bRouletteCombat;
    bool bFullSlots;
    const char* Roulette;  // "stop", "decline" or ""
    const char* Offer;     // "watch", "skip", or "dismiss" (the video is closed unwatched)
    bool bWasted;
    bool bNoFreeSlotShown;  // the screen says why the box is lost
    bool bSlotGetsBox;      // the row holds one more box, the one the screen showed
    bool bInventoryGrows;   // the box was opened at once
    int NoFreeSlotErrors;
};

TEST_F(UICombatScreensTest, TheRewardGrantedIsWhatTheScreenLastShowedInEveryPath) {
    const RewardPath paths[] = {
        {"box kept for its slot", false, false, "", "skip", false, false, true, false, 0},
        {"box opened now for a video", false, false, "", "watch", false, false, false, true, 0},
        {"video dismissed: box kept for its slot", false, false, "", "dismiss", false, false, true, false, 0},
        {"slots full: box lost", false, true, "", "skip", true, true, false, false, 1},
        {"slots full: video dismissed, box lost", false, true, "", "dismiss", true, true, false, false, 1},
        {"slots full: box opened now", false, true, "", "watch", false, false, false, true, 0},
        {"roulette declined", true, false, "decline", "", true, false, false, false, 0},
        {"roulette stopped, box kept", true, false, "stop", "skip", false, false, true, false, 0},
        {"roulette stopped, box opened now", true, false, "stop", "watch", false, false, false, true, 0},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.Name);
        Engine::Runtime::Get().Reset();
        Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
        log->Clear();
        BootToLobby();
        // A player who rated the game already: the rate-us question never covers these screens.
        Plumora::Persistence::SaveEncrypted<int>(Kordan::RateUsController::RateUsResultSaveKey,
                                                 Kordan::RateUsController::Accepted);
        Step();
        if (p.bRouletteCombat) SetCombatsDone(2);
        if (p.bFullSlots) FillSlots();
        const auto slotsBefore = SlotUIDs();
        const int itemsBefore = Items();
        PlayToFight();
        FightToResult(true);
        EXPECT_EQ(End()->bShowRoulette, p.bRouletteCombat);
        EXPECT_EQ(End()->bHasSlotsAvailable, !p.bFullSlots);

        std::string shown;  // the box the screen shows at the end
        if (p.bRouletteCombat) {
            ASSERT_NE(Roulette(), nullptr);
            auto* rr = Roulette();
            EXPECT_EQ(rr->Sectors.size(), UIRewardRoulette::PossibleRewards()->size());
            if (std::string(p.Roulette) == "decline") {
                Tap("RouletteNoThanksButton");
            } else {
                Tap("RouletteStopButton");
                EXPECT_FALSE(rr->bRunning);  // frozen while the video plays
                WaitForVideo();
                ASSERT_TRUE(StepUntil([] { return End()->IsAtButtonStage(); }, 300));
                // The sector that played its pick animation is the one granted.
                int picked = -1;
                for (std::size_t i = 0; i < rr->Sectors.size(); ++i)
                    if (rr->Sectors[i]->RaysVisual->ActiveSelf()) picked = static_cast<int>(i);
                ASSERT_GE(picked, 0);
                shown = rr->Sectors[static_cast<std::size_t>(picked)]->Reward->UID;
            }
            ASSERT_TRUE(StepUntil([] { return End()->IsAtButtonStage(); }, 300));
        } else {
            shown = mode()->CED.RewardItem->UID;
        }
        ASSERT_EQ(static_cast<bool>(mode()->CED.RewardItem), !shown.empty());
        if (!shown.empty()) {
            EXPECT_EQ(mode()->CED.RewardItem->UID, shown);
            WaitForOffer();
            if (std::string(p.Offer) == "watch") {
                Tap("OfferAdButton");
                WaitForVideo();
                EXPECT_FALSE(mode()->CED.RewardItem);  // OK grants nothing more
                ASSERT_TRUE(StepUntil([] { return End()->OfferPanel() == nullptr; }, 120));
                Tap("RewardOKButton");
            } else if (std::string(p.Offer) == "dismiss") {
                AdsManager::SetAnswer(EAdsAnswer::DISMISS);
                Tap("OfferAdButton");
                WaitForVideo();
                AdsManager::SetAnswer(EAdsAnswer::OK);
                ASSERT_TRUE(StepUntil([] { return End()->OfferPanel() == nullptr; }, 120));
                EXPECT_EQ(mode()->CED.RewardItem->UID, shown);  // still the combat's to hand over
            } else {
                Tap(p.bFullSlots ? "OfferLoseButton" : "OfferCancelButton");
                ASSERT_TRUE(StepUntil([] { return End()->OfferPanel() == nullptr; }, 120));
            }
        }
        Step(90);  // the wasted caption has grown in
        EXPECT_EQ(End()->IsWasted(), p.bWasted);
        EXPECT_EQ(End()->WastedLabel->gameObject()->ActiveSelf(), p.bWasted);
        if (p.bWasted) {
            EXPECT_FLOAT_EQ(End()->LootBoxFillImage->FillAmount(), 0);
        }
        auto* why = End()->NoFreeSlotLabel.Get();
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(why->gameObject()->ActiveInHierarchy(), p.bNoFreeSlotShown);
        if (p.bNoFreeSlotShown) {
            EXPECT_EQ(why->text, "There is no free slot!");
            EXPECT_GT(why->color.a, 0.95f);  // faded in
        }

        Tap("OKButton");
        ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
        EXPECT_EQ(log->Count(Engine::LogLevel::Error, "There is no free slot!"), p.NoFreeSlotErrors);
        auto expectedSlots = slotsBefore;
        if (p.bSlotGetsBox) *std::find(expectedSlots.begin(), expectedSlots.end(), std::string()) = shown;
        const int itemsAfter = Items();
        EXPECT_EQ(SlotUIDs(), expectedSlots);
        EXPECT_EQ(itemsAfter > itemsBefore, p.bInventoryGrows);

        // Closed and started again: the saved profile and the row hold the same.
        Engine::Runtime::Get().Reset();
        log->Clear();
        BootToLobby();
        EXPECT_EQ(SavedSlotUIDs(), expectedSlots);
        EXPECT_EQ(SlotUIDs(), expectedSlots);
        EXPECT_EQ(Items(), itemsAfter);
        EXPECT_EQ(SavedItems(), itemsAfter);
    }
}

TEST_F(UICombatScreensTest, AFirstCombatShowsOneThirdOfTheBarAndTheBoxThenTheOfferAndOK) {
    BootToLobby();
    PlayToFight();
    KillPilot(car(0));  // a defeat pays the same
    ASSERT_TRUE(StepUntil([] { return End() && End()->gameObject()->ActiveInHierarchy(); }, 200));
    EXPECT_EQ(Engine::GameObject::Find("ResultLabel")->GetComponent<Engine::Text>()->text, "YOU LOSE");
    auto* slider = End()->PSlider.Get();
    ASSERT_EQ(slider->Dots().size(), 3u);
    EXPECT_FLOAT_EQ(slider->RewardRoadSlider->Value(), 0);
    EXPECT_TRUE(slider->Dots()[0]->CheckMark->ActiveSelf());  // just collected
    EXPECT_FALSE(slider->Dots()[1]->CheckMark->ActiveSelf());
    EXPECT_FALSE(slider->Dots()[2]->CheckMark->ActiveSelf());
    EXPECT_FLOAT_EQ(slider->Dots()[2]->gameObject()->Local().scale.x, 1.25f);
    EXPECT_FALSE(End()->bShowRoulette);
    EXPECT_FALSE(End()->IsAtButtonStage());
    ASSERT_TRUE(StepUntil([] { return End()->IsAtButtonStage(); }, 120));
    EXPECT_NEAR(slider->RewardRoadSlider->Value(), 1.f / 3, 1e-4f);
    EXPECT_EQ(Roulette(), nullptr);
    ASSERT_TRUE(StepUntil([] { return End()->OfferPanel() != nullptr; }, 60));
    auto* offer = End()->OfferPanel();
    EXPECT_TRUE(offer->DefaultBGTitle->ActiveSelf());
    EXPECT_FALSE(offer->FullSlotsLabel->ActiveSelf());
    EXPECT_TRUE(offer->DefaultCancelButton->ActiveSelf());
    EXPECT_FALSE(offer->FullSlotsCancelButton->ActiveSelf());
    EXPECT_EQ(offer->Box, mode()->CED.RewardItem->UID);
}

TEST_F(UICombatScreensTest, WithoutAVideoTheOfferStaysAndTellsNoAdsAndTheBoxStillGoesToItsSlot) {
    BootToLobby();
    AdsManager::SetAnswer(EAdsAnswer::NONE);
    const auto before = SlotUIDs();
    PlayToFight();
    FightToResult(true);
    WaitForOffer();
    Tap("OfferAdButton");
    Step(5);
    ASSERT_NE(End()->OfferPanel(), nullptr);
    EXPECT_TRUE(End()->OfferPanel()->AdButton->interactable);
    ASSERT_EQ(mode()->UI->InfoPanels.size(), 1u);
    EXPECT_EQ(mode()->UI->InfoPanels.front()->Description->text,
              "No video is available right now. Please try again later.");
    Tap("OfferCancelButton");
    Tap("OKButton");
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    int added = 0;
    for (std::size_t i = 0; i < before.size(); ++i) added += before[i].empty() && !SlotUIDs()[i].empty();
    EXPECT_EQ(added, 1);
}

TEST_F(UICombatScreensTest, AVideoAnsweringAfterTheSceneChangedGrantsNothingTwiceAndLosesNothing) {
    BootToLobby();
    const int items = Items();
    const auto before = SlotUIDs();
    PlayToFight();
    FightToResult(true);
    WaitForOffer();
    Tap("OfferAdButton");
    ASSERT_TRUE(AdsManager::Get()->IsShowing());
    // Leaving is dead once the combat is decided; OK is pressed under the running video.
    mode()->OnLeaveClick();
    mode()->OnCombatLeave();
    EXPECT_FALSE(mode()->CState->bLeaveFlag);
    mode()->OnCombatEndOKClick();
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    Step(60 * 8);
    EXPECT_EQ(Items(), items);  // the video's late answer opened nothing
    int added = 0;
    for (std::size_t i = 0; i < before.size(); ++i) added += before[i].empty() && !SlotUIDs()[i].empty();
    EXPECT_EQ(added, 1);  // the box went to its slot, once
}

TEST_F(UICombatScreensTest, ADismissedRouletteVideoLetsThePointerSwingAgainAndDeclineStillForfeits) {
    BootToLobby();
    SetCombatsDone(2);
    AdsManager::SetAnswer(EAdsAnswer::DISMISS);
    const auto before = SlotUIDs();
    PlayToFight();
    FightToResult(false);  // a defeat on the third combat still opens the roulette
    auto* rr = Roulette();
    ASSERT_NE(rr, nullptr);
    Tap("RouletteStopButton");
    EXPECT_FALSE(rr->bRunning);
    EXPECT_FALSE(rr->StopButton->interactable);
    WaitForVideo();
    EXPECT_TRUE(rr->bRunning);
    EXPECT_TRUE(rr->StopButton->interactable);
    Tap("RouletteNoThanksButton");
    ASSERT_TRUE(StepUntil([] { return End()->IsAtButtonStage(); }, 60));
    EXPECT_FALSE(mode()->CED.RewardItem);
    Step(40);
    EXPECT_EQ(End()->OfferPanel(), nullptr);  // nothing to offer
    Tap("OKButton");
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    EXPECT_EQ(SlotUIDs(), before);
}

// Every frame of the sequence, as it would be drawn at its end, shows words and never a text
// id: panels that open in the middle of a frame (the roulette, its buttons, the offer) are in
// the player's language in that very frame.
TEST_F(UICombatScreensTest, NoFrameOfTheSequenceShowsATextId) {
    Plumora::Locale::SetRunLanguage("ru");
    BootToLobby();
    SetCombatsDone(2);
    PlayToFight();
    std::vector<std::string> ids;
    // Steps frames until the condition holds, noting after each the labels showing an id.
    auto watch = [&](const std::function<bool()>& until, int frames) {
        return StepUntil(
            [&] {
                for (auto* t : Engine::Runtime::Get().FindAll<Engine::Text>()) {
                    std::string seen = t->gameObject()->Name() + ": " + t->text;
                    if (t->gameObject()->ActiveInHierarchy() && t->text.rfind("SID_", 0) == 0 &&
                        std::find(ids.begin(), ids.end(), seen) == ids.end())
                        ids.push_back(seen);
                }
                return until();
            },
            frames);
    };
    KillPilot(car(0));  // a defeat on the third combat: title, bar, box, roulette
    ASSERT_TRUE(watch([] { return Roulette() != nullptr; }, 600));
    int frames = 0;
    watch([&] { return ++frames > 90; }, 100);  // the roulette grows in and swings
    Tap("RouletteStopButton");
    ASSERT_TRUE(watch([] { return End()->OfferPanel() && !End()->OfferPanel()->IsShowing(); }, 60 * 12));
    EXPECT_EQ(ids, std::vector<std::string>{});
    Plumora::Locale::SetRunLanguage("");
}

// While the roulette is up over the result screen, one dim stands for both: the arena under
// it is as dark as under the two, the screen's own draws nothing but still stops taps, and
// both come back once the roulette has gone.
TEST_F(UICombatScreensTest, WhileTheRouletteIsUpOneDimDarkensTheArenaAsTheTwoWould) {
    BootToLobby();
    SetCombatsDone(2);
    PlayToFight();
    FightToResult(false);
    auto* rr = Roulette();
    ASSERT_NE(rr, nullptr);
    Step();
    auto* own = End()->Backdrop.Get();
    auto* merged = rr->Backdrop.Get();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(own->color.a, 0.f);
    EXPECT_TRUE(own->raycastTarget);
    const Engine::Color under{0, 0, 0, 0.55f}, over{0.02f, 0.03f, 0.06f, 0.9f};
    for (float arena : {0.f, 0.4f, 1.f}) {
        auto stacked = [&](float u, float o) {
            return (arena * (1 - under.a) + u * under.a) * (1 - over.a) + o * over.a;
        };
        auto once = [&](float m) { return arena * (1 - merged->color.a) + m * merged->color.a; };
        EXPECT_NEAR(once(merged->color.r), stacked(under.r, over.r), 1e-4f) << arena;
        EXPECT_NEAR(once(merged->color.g), stacked(under.g, over.g), 1e-4f) << arena;
        EXPECT_NEAR(once(merged->color.b), stacked(under.b, over.b), 1e-4f) << arena;
    }
    Tap("RouletteNoThanksButton");
    ASSERT_TRUE(StepUntil([] { return End()->IsAtButtonStage() && !Roulette(); }, 120));
    Step();
    EXPECT_FLOAT_EQ(own->color.a, under.a);
    EXPECT_FLOAT_EQ(merged->color.a, over.a);
    EXPECT_FLOAT_EQ(merged->color.b, over.b);
}

// ------------------------------------------------------------------ the roulette's maths

TEST(UIRewardRouletteMaths, ThePointerPicksTheSectorItPointsAt) {
    struct Case {
        int Pos, Expected;
    } cases[] = {{180, 4}, {22, 0}, {23, 1}, {45, 1}, {67, 1}, {68, 2}, {0, 0}, {90, 2}};
    for (auto c : cases) EXPECT_EQ(UIRewardRoulette::SectorIndexAt(c.Pos, 180, 5), c.Expected) << c.Pos;
    // |sin| swing: the ends at 0 and pi/2, rounded halves to even.
    EXPECT_EQ(UIRewardRoulette::PointerPosAt(0, 1, 180), 0);
    EXPECT_EQ(UIRewardRoulette::PointerPosAt(1.5707964f, 1, 180), 180);
    EXPECT_EQ(UIRewardRoulette::PointerPosAt(3.14159265f + 0.5235988f, 1, 180), 90);  // sin = -1/2
    EXPECT_EQ(Kordan::UIRouletteSector::AmountText(4), "x4");
}

TEST_F(UICombatScreensTest, TheFanOfSectorsAndItsLabels) {
    BootToLobby();
    SetCombatsDone(2);
    PlayToFight();
    FightToResult(true);
    auto* rr = Roulette();
    ASSERT_NE(rr, nullptr);
    const int n = static_cast<int>(UIRewardRoulette::PossibleRewards()->size());
    ASSERT_GE(n, 2);
    ASSERT_EQ(static_cast<int>(rr->Sectors.size()), n);
    for (int i = 0; i < n; ++i) {
        auto* s = rr->Sectors[static_cast<std::size_t>(i)].Get();
        EXPECT_NEAR(s->gameObject()->Local().rotation, -90.f + 180.f * i / (n - 1), 1e-3f) << i;
        EXPECT_NEAR(s->PartsAmountLabel->gameObject()->Local().scale.x, 1 - 0.25f * std::abs(i - n / 2) / 3, 1e-4f)
            << i;
        const int k = CGame::I()->LootBoxRewardAmount(s->Reward->UID);
        EXPECT_EQ(s->PartsAmountLabel->text, k >= 5 ? fmt::format("x{}\nparts", k) : fmt::format("x{}", k)) << i;
    }
    // The decline button grows in after two seconds.
    EXPECT_FLOAT_EQ(rr->LoseButton->gameObject()->Local().scale.x, 0);
    Step(140);
    EXPECT_FLOAT_EQ(rr->LoseButton->gameObject()->Local().scale.x, 1);
}

// ------------------------------------------------------------------ HUD and pop-ups

TEST_F(UICombatScreensTest, TheHudCountsTheCombatAndItsTimeUntilTheEnd) {
    BootToLobby();
    SetCombatsDone(4);
    PlayToFight();
    auto* timer = Engine::Runtime::Get().FindFirst<Kordan::UICombatTimerIndicator>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->CombatCountLabel->text, "Combat 4");
    Step(60 * 3);
    const std::string running = timer->TimerLabel->text;
    EXPECT_NE(running, "0s");
    KillPilot(car(1));
    const std::string atEnd = timer->TimerLabel->text;
    Step(60 * 3);
    EXPECT_EQ(timer->TimerLabel->text, atEnd);  // frozen at the combat's length
}

TEST_F(UICombatScreensTest, AFourthPopUpReusesTheOldest) {
    BootToLobby();
    PlayToFight();
    auto* ui = mode()->UI.Get();
    ui->ShowInfoPanel(Kordan::InfoPanelType::NO_ADS, -1, "");
    ui->ShowInfoPanel(Kordan::InfoPanelType::NO_INTERNET, -1, "");
    ui->ShowInfoPanel(Kordan::InfoPanelType::ERROR, -1, "");
    ASSERT_EQ(ui->InfoPanels.size(), 3u);
    auto* oldest = ui->InfoPanels.front().Get();
    ui->ShowInfoPanel(Kordan::InfoPanelType::NO_RES, -1, "");
    EXPECT_EQ(ui->InfoPanels.size(), 3u);
    EXPECT_EQ(ui->InfoPanels.back().Get(), oldest);
    EXPECT_EQ(oldest->gameObject()->Parent()->Children().back(), oldest->gameObject());
    EXPECT_EQ(Engine::Runtime::Get().FindAll<Kordan::UIInfoPopUp>(true).size(), 3u);
}

}  // namespace
