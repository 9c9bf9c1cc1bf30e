// Every label and button text of every built screen, in both languages, is laid out as it
// would be drawn and must fit: no line wider than its box, no block taller than it, no word
// broken between letters, and a button's text clear of the button's edges.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "combat/UICombat.h"
#include "combat/UICombatEnd.h"
#include "combat/UILootboxesFullPanel.h"
#include "combat/UIRewardRoulette.h"
#include "content/scenes/Scenes.h"
#include "core/Locale.h"
#include "engine/render/Font.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "support/CombatFixture.h"
#include "ui/UIInfoPopUp.h"
#include "ui/UITermsPanel.h"

namespace {
using namespace Engine;

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

std::string PathOf(GameObject* g) {
    std::string p = g->Name();
    for (GameObject* q = g->Parent(); q; q = q->Parent()) p = q->Name() + "/" + p;
    return p;
}

// The screen-space box of a rectangle given in an object's local space.
Rect ScreenBox(const Affine2D& m, Rect r) {
    Vec2 corners[] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                      m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Latin letters and not one Cyrillic letter: a text left in English (the name of the game aside).
bool LeftInEnglish(const std::string& s) {
    if (s == "KORDAN") return false;
    // An amount, "x3", reads the same in every language.
    if (s.size() > 1 && s[0] == 'x' &&
        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    bool latin = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xD0 || c == 0xD1) return false;  // lead byte of Cyrillic in UTF-8
        latin |= std::isalpha(c) != 0;
    }
    return latin;
}

// What is wrong with one label as laid out in its rectangle; empty when it fits.
std::string Misfit(Text& t) {
    RectTransform* rt = RectTransform::Of(t.gameObject());
    Rect r = rt->LocalRect();
    if (t.text.empty() || r.w <= 0 || r.h <= 0) return {};
    TextStyle style;
    style.pixelSize = t.FittedFontSize({r.w, r.h});
    style.style = t.fontStyle;
    style.wrapWidth = t.wrap ? static_cast<int>(r.w) : 0;
    style.lineSpacing = t.lineSpacing;
    style.horizontalAlign = HorizontalOf(t.alignment);
    TextLayout layout;
    if (!Fonts::Layout(t.text, style, layout)) return "cannot be laid out";
    std::vector<std::string> laidOut;
    for (auto& line : layout.lines)
        for (auto& w : Words(line)) laidOut.push_back(w);
    if (laidOut != Words(t.text)) return "a word is broken across lines";
    if (layout.width > r.w + 0.5f) return fmt::format("{:.0f} wide in a box of {:.0f}", float(layout.width), r.w);
    if (layout.height > r.h + 0.5f) return fmt::format("{:.0f} tall in a box of {:.0f}", float(layout.height), r.h);

    // On a button, the text keeps a margin from the button's edges.
    for (GameObject* g = t.gameObject()->Parent(); g; g = g->Parent()) {
        if (!g->GetComponent<Selectable>()) continue;
        int h = HorizontalOf(t.alignment), v = VerticalOf(t.alignment);
        float x = h == 0 ? r.x : h == 1 ? r.x + (r.w - layout.width) / 2 : r.x + r.w - layout.width;
        float y = v == 0 ? r.y + r.h - layout.height : v == 1 ? r.y + (r.h - layout.height) / 2 : r.y;
        Affine2D toScreen = rt->LocalToScreen();
        float scale = std::sqrt(std::fabs(toScreen.Determinant()));
        Rect ink = ScreenBox(toScreen, {x, y, float(layout.width), float(layout.height)});
        RectTransform* brt = RectTransform::Of(g);
        Rect button = ScreenBox(brt->LocalToScreen(), brt->LocalRect());
        const float margin = 20 * scale;  // canvas units
        if (ink.x < button.x + margin || ink.x + ink.w > button.x + button.w - margin)
            return fmt::format("closer than {} units to the sides of its button {}", 20, g->Name());
        break;
    }
    return {};
}

class TextFitTest : public TestSupport::CombatFixture {
protected:
    // Every label of the scene, shown or not, localised now and checked.
    void CheckScene(const std::string& where, std::vector<std::string>& misfits, bool bRussian) {
        for (auto* c : Runtime::Get().FindAll<Canvas>(true))
            if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) rt->SyncTree();
        for (auto* lt : Runtime::Get().FindAll<Plumora::LocaleText>(true))
            if (!lt->Sid.empty()) lt->UpdateText(Plumora::Locale::Get());
        for (auto* t : Runtime::Get().FindAll<Text>(true)) {
            // A label not shown yet still holds its id: measure the text it will show.
            if (t->text.rfind("SID_", 0) == 0) t->text = Plumora::Locale::GetText(t->text);
            std::string why = Misfit(*t);
            if (why.empty() && bRussian && LeftInEnglish(t->text)) why = "not translated";
            if (!why.empty())
                misfits.push_back(where + ": " + PathOf(t->gameObject()) + " \"" + t->text + "\": " + why);
        }
    }
    // One label with the text it will show at some point of the game.
    static void CheckAs(const std::string& where, Text* t, const std::string& text, std::vector<std::string>& misfits) {
        if (!t) return;
        const std::string was = t->text;
        t->text = text;
        std::string why = Misfit(*t);
        if (!why.empty()) misfits.push_back(where + ": " + PathOf(t->gameObject()) + " \"" + text + "\": " + why);
        t->text = was;
    }
    static Kordan::UICombatEnd* End() { return mode() && mode()->UI ? mode()->UI->CEnd.Get() : nullptr; }
    static Kordan::UIRewardRoulette* Roulette() {
        auto* rr = mode() && mode()->UI ? mode()->UI->RRoulette.Get() : nullptr;
        return rr && rr->gameObject()->ActiveInHierarchy() ? rr : nullptr;
    }
    Kordan::UITermsPanel* ShownTerms() {
        for (auto* p : Runtime::Get().FindAll<Kordan::UITermsPanel>(true))
            if (p->IsShown()) return p;
        return nullptr;
    }
};

TEST_F(TextFitTest, EveryTextOfEveryScreenFitsInBothLanguages) {
    ASSERT_TRUE(Fonts::Available());
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang == 0 ? "English" : "Russian");
        Runtime::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt("Lang", lang);
        std::vector<std::string> misfits;
        Boot();
        ASSERT_TRUE(StepUntil([&] { return ShownTerms() != nullptr; }));
        Step(40);
        CheckScene("Loading", misfits, lang == 1);
        ShownTerms()->OnAcceptClick();
        ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
        Step(120);
        CheckScene("Lobby", misfits, lang == 1);
        for (auto* p : Runtime::Get().FindAll<Kordan::UIInfoPopUp>(true))
            CheckAs("Lobby", p->Description.Get(), Plumora::Locale::GetText("SID_OPENING_LIMIT"), misfits);
        // The last combat of a cycle: the screens that come later in the fight are all seen.
        auto* user = Kordan::CGame::I()->MyUser.Get();
        user->UpdateStats(Constants::UserStats::TotalCombats, 2 - Stat("TotalCombats"));
        SceneManager::LoadScene(Constants::Scenes::Combat);
        ASSERT_TRUE(StepUntilScene(Constants::Scenes::Combat));
        ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }, 1200));
        mode()->UI->ShowInfoPanel(Kordan::InfoPanelType::NO_ADS, -1, "");
        Step(30);
        CheckScene("Combat", misfits, lang == 1);
        KillPilot(car(0));  // a defeat: the rate-us question follows only victories
        ASSERT_TRUE(StepUntil([&] { return Roulette() != nullptr; }, 600));
        Step(60);
        CheckScene("Roulette", misfits, lang == 1);
        CheckAs("Result", End()->ResultLabel.Get(), Plumora::Locale::GetText("SID_YOU_WIN"), misfits);
        Tap("RouletteStopButton");
        ASSERT_TRUE(StepUntil([&] { return End()->OfferPanel() && !End()->OfferPanel()->IsShowing(); }, 60 * 12));
        CheckScene("Offer", misfits, lang == 1);
        SceneManager::LoadScene(Kordan::Content::TasksScene);
        ASSERT_TRUE(StepUntilScene(Kordan::Content::TasksScene));
        Step(30);
        CheckScene("Tasks", misfits, lang == 1);
        for (auto& m : misfits) ADD_FAILURE() << m;
    }
}

// The scene-change cover fades in over the loading screen: its logo lies exactly on the
// screen's own, so no second logo of another size shows through the fade.
TEST_F(TextFitTest, TheCoversLogoLiesOnTheLoadingScreensLogo) {
    Boot();
    Step(5);
    GameObject* screen = GameObject::Find("LoadingScreen");
    ASSERT_NE(screen, nullptr);
    std::vector<Text*> logos;
    for (auto* t : Runtime::Get().FindAll<Text>(true))
        if (t->gameObject()->Name() == "Logo") logos.push_back(t);
    ASSERT_EQ(logos.size(), 2u);
    EXPECT_EQ(logos[0]->fontSize, logos[1]->fontSize);
    Vec2 a = RectTransform::Of(logos[0]->gameObject())->ScreenCenter(),
         b = RectTransform::Of(logos[1]->gameObject())->ScreenCenter();
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
}

}  // namespace
