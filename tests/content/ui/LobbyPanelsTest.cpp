// The lobby's panels on the real game: settings that are saved, applied at once and kept
// across a restart, a language switch that re-labels the open screens in place, and every
// text of the loot box screens inside its rectangle in both languages.
#include <cmath>
#include <string>

#include "content/ui/LobbyPanelsBuilder.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "core/VibroController.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UILootbox.h"
#include "lootbox/UILootboxInfoPanel.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "services/Audio.h"
#include "support/CombatFixture.h"

namespace {
using Kordan::FLootBox;
using State = FLootBox::EState;

class LobbyPanelsTest : public TestSupport::CombatFixture {
protected:
    void TearDown() override {
        CombatFixture::TearDown();
        Engine::Screen::Shutdown();
        Engine::Screen::SetSize(1280, 720);
    }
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
    static Kordan::UISettingsPanel* Settings() {
        return Engine::Runtime::Get().FindFirst<Kordan::UISettingsPanel>(true);
    }
    static Kordan::UILootboxInfoPanel* InfoPanel() {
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
        const auto before = Plumora::Locale::Get()->CurrentLanguage;
        Settings()->OnLanguageClick();
        ASSERT_TRUE(StepUntil([&] { return Plumora::Locale::Get()->CurrentLanguage != before; }, 120));
        Step();
    }
    // The four states in the row: ready supply box, an opening box, a waiting one, an empty slot.
    void FourStates() {
        ASSERT_EQ(Boxes().AddBox("EPIC"), 1);
        Boxes().StartOpen(1);
        ASSERT_EQ(Boxes().AddBox("LEGENDARY"), 2);
        Boxes().StartOpen(2);
        clock->Advance(754);
        Step(70);
    }
    // Every shown text whose rendered block leaves its rectangle, as "name: text".
    static std::vector<std::string> Overflowing() {
        std::vector<std::string> out;
        for (auto* t : Engine::Runtime::Get().FindAll<Engine::Text>()) {
            if (t->text.empty() || !t->IsActiveAndEnabled()) continue;
            Engine::Rect r = t->rectTransform()->LocalRect();
            Engine::TextStyle style;
            style.pixelSize = t->FittedFontSize({r.w, r.h});
            style.style = t->fontStyle;
            style.wrapWidth = t->wrap ? static_cast<int>(std::floor(r.w)) : 0;
            style.lineSpacing = t->lineSpacing;
            Engine::Vec2 s = Engine::Fonts::Measure(t->text, style);
            if (s.x > r.w + 0.5f || s.y > r.h + 0.5f) out.push_back(t->gameObject()->Name() + ": " + t->text);
        }
        return out;
    }
};

TEST_F(LobbyPanelsTest, EverySwitchIsSavedAppliedAtOnceAndKeptAcrossARestart) {
    Lobby();
    OpenSettings();
    auto* panel = Settings();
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
    const bool vibroBefore = Plumora::VibroController::IsEnabled();
    Tap("VibroButton");
    EXPECT_NE(Plumora::VibroController::IsEnabled(), vibroBefore);
    EXPECT_EQ(Plumora::Persistence::Vibration(), vibroBefore ? 0 : 1);

    Restart();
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
    Kordan::UILootbox* opening = Engine::GameObject::Find("BoxSlot1")->GetComponent<Kordan::UILootbox>();
    ASSERT_EQ(opening->TimerLabel->text, "47m 26s");
    Settings()->gameObject()->SetActive(true);  // as opened over the lobby
    SwitchLanguage();
    EXPECT_EQ(InfoPanel()->TitleText->text, "Легендарный ящик");
    EXPECT_EQ(InfoPanel()->TimerText->text.rfind("Откроется через ", 0), 0u) << InfoPanel()->TimerText->text;
    EXPECT_EQ(opening->TitleLabel->text, "Эпический ящик");
    EXPECT_EQ(opening->TimerLabel->text, "47м 26с");
    EXPECT_EQ(Engine::GameObject::Find("BoxSlot3")->GetComponent<Kordan::UILootbox>()->StateLabel->text, "Пустой слот");
    EXPECT_EQ(Settings()->LanguageLabel->text, "Русский");
    EXPECT_EQ(Settings()->MusicLabel->text, "Музыка");
}

TEST_F(LobbyPanelsTest, NoTextOfTheLootBoxScreensLeavesItsRectangleInEitherLanguage) {
    ASSERT_TRUE(Engine::Screen::InitHeadless(1920, 1080));
    Lobby();
    FourStates();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "en" : "ru");
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "lobby";
        Tap("BoxSlot2");
        ASSERT_TRUE(StepUntil([] { return InfoPanel() && !InfoPanel()->IsShowing(); }, 120));
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "information panel";
        InfoPanel()->Close();
        Step(60);
        Plumora::ItemList seven;
        for (const char* uid : {"SOFT", "SOFT", "SOFT", "SOFT", "SOFT", "SOFT", "SOFT"})
            seven.push_back(Plumora::Item::Make("SOFT", uid, 12345));
        RewardPanel()->Show(seven);
        Step(60 * 4);
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "reward panel";
        Tap("RewardOKButton");
        OpenSettings();
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << "settings";
        if (pass == 0) SwitchLanguage();
        Settings()->Close();
        Step(60);
    }
}

}  // namespace
