/*
 * Shows a message pop-up over a green scene and checks its letters, its dimming layer, its buttons
 * and its localisation. The fixture sets up texts, language, manager and canvas in that order
 * before a test builds a pop-up and hands it to the manager. Glyphs are judged from rendered
 * pixels: a label's rectangle becomes a mask of inked pixels, and two masks are compared. Opening,
 * closing and language changes take several frames, so the helpers step the engine until they have
 * settled.
 */
#include "content/ui/PopupBuilder.h"

#include <filesystem>

#include "content/data/LocaleTables.h"
#include "core/Locale.h"
#include "support/ScreenFixture.h"
#include "ui/UIManager.h"

namespace Kordan::Content {
namespace {
using namespace Engine;
using Plumora::Locale;

// Pixels of a label's rectangle that look like its colour: the ink of its glyphs.
struct Ink {
    std::vector<bool> mask;
    int count = 0;
    // Pixels inked in one and not the other.
    int Difference(const Ink& o) const {
        // Compares position by position and ignores what one mask has beyond the other, so both
        // should come from the same rectangle. Masks 1100 and 1010 differ by 2.
        int d = 0;
        for (std::size_t i = 0; i < mask.size() && i < o.mask.size(); ++i) d += mask[i] != o.mask[i];
        return d;
    }
};

class PopupBuilderTest : public TestSupport::ScreenFixture {
protected:
    PopupBuilderTest() : ScreenFixture(960, 540) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        Screen::SetClearColor({0, 0, 0, 1});
        RegisterLocaleTables();
        Assets::SetRoot(KORDAN_ASSET_DIR);
        Locale::SetLanguageOverride("");
        Prefs::SetInt("Lang", 0);
        locale = GameObject::Create("Locale")->AddComponent<Locale>();
        locale->Init();
        ASSERT_TRUE(StepUntil([] { return Locale::Get() != nullptr; }, 10));
        manager = GameObject::Create("UIManager")->AddComponent<Plumora::UIManager>();

        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->tag = Plumora::UIManager::MainCanvasTag;
        // The scene behind: a green full-screen button.
        GameObject* b = UI::CreateObject("PlayButton", canvas);
        RectTransform::Of(b)->Stretch();
        b->AddComponent<Image>()->color = {0, 1, 0, 1};
        b->AddComponent<Button>()->onClick.Add([this] { ++sceneClicks; });
    }
    void TearDown() override {
        Locale::SetLanguageOverride("");
        ScreenFixture::TearDown();
    }
    Plumora::PopupPanel* ShowMessage() {
        // Builds a new pop-up at each call, so a test that calls this repeatedly has to destroy
        // the one before.
        Plumora::PopupPanel* p = BuildMessagePopup(canvas, "SID_SLOTS_FULL", "SID_SLOTS_FULL_TEXT");
        manager->ShowPanel(p);
        Step(40);  // punched in and settled
        EXPECT_FALSE(p->IsShowing());
        return p;
    }
    static Text* Label(Plumora::PopupPanel* p, const char* name) {
        // The text may sit on a child of the named object, as with a button's caption. An unknown
        // name gives null, which callers have to check.
        GameObject* g = p->gameObject()->FindChild(name);
        return g ? g->GetComponentInChildren<Text>() : nullptr;
    }
    void ChangeLanguage(Constants::Lang to) {
        locale->ChangeLanguage(to);
        ASSERT_TRUE(StepUntil([&] { return locale->CurrentLanguage == to; }, 10));
        Step();
    }
    // Renders the frame, saves it as a screenshot and reads back the label's rectangle.
    Ink Render(Text* label, const char* shot) {
        EXPECT_TRUE(Screen::SaveScreenshot(dir.File(shot)));
        EXPECT_GT(std::filesystem::file_size(dir.File(shot)), 0u);
        RectTransform* rt = label->rectTransform();
        Rect local = rt->LocalRect();
        // Transforms two opposite corners of the rectangle to screen positions; truncating them to
        // whole pixels gives the bounds of the scan.
        Vec2 a = rt->LocalToScreen().Apply({local.x, local.y});
        Vec2 b = rt->LocalToScreen().Apply({local.x + local.w, local.y + local.h});
        Ink ink;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                // Half a pixel is added to sample the middle of the pixel. It counts as ink when
                // red, green and blue each lie within 0.2 of the label's colour, so for a channel
                // of 1 a value of 0.85 passes and 0.75 does not.
                Color c = Screen::ReadScreenPixel({x + 0.5f, y + 0.5f});
                bool inked = std::abs(c.r - label->color.r) < 0.2f && std::abs(c.g - label->color.g) < 0.2f &&
                             std::abs(c.b - label->color.b) < 0.2f;
                ink.mask.push_back(inked);
                ink.count += inked;
            }
        return ink;
    }
    Locale* locale = nullptr;
    Plumora::UIManager* manager = nullptr;
    GameObject* canvas = nullptr;
    int sceneClicks = 0;
    TestSupport::TempDir dir;
};

// Every letter replaced by one the font does not have: what Russian would look like if
// the Cyrillic letters were missing.
std::string Unknown(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how long a UTF-8 character is: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, else four. "Да" has four bytes and becomes two unknown letters, not
        // four. Spaces are kept so that the words keep their lengths in letters.
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c == ' ')
            out += ' ';
        else
            out += "\xEE\x80\x80";  // U+E000, a private-use code point
        i += n;
    }
    return out;
}

TEST_F(PopupBuilderTest, RussianTextsRenderInCyrillic) {
    Plumora::PopupPanel* p = ShowMessage();
    Text* title = Label(p, "Title");
    Text* ok = Label(p, "OK");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(title->text, "All slots are full");
    Ink enTitle = Render(title, "popup_en.png");

    ChangeLanguage(Constants::Lang::ru);
    EXPECT_EQ(title->text, Locale::GetText("SID_SLOTS_FULL"));
    EXPECT_NE(title->text, "All slots are full");
    EXPECT_EQ(ok->text, Locale::GetText("SID_OK"));
    Ink ruTitle = Render(title, "popup_ru.png");
    Ink ruOk = Render(ok, "popup_ru.png");

    // Glyphs were drawn, and they are other glyphs than the English ones.
    EXPECT_GT(ruTitle.count, 1500) << "of " << ruTitle.mask.size();
    EXPECT_GT(ruOk.count, 200);
    // More than half as many pixels as the Russian title has inked must differ: with 1600 inked,
    // at least 801.
    EXPECT_GT(ruTitle.Difference(enTitle), ruTitle.count / 2);

    // And real letters, not the boxes of a font without them.
    std::string ru = title->text;
    // Written straight into the label, past the localisation, so it holds until something sets the
    // text again. The rectangle stays that of the Russian title, which makes the masks comparable.
    title->text = Unknown(ru);
    Ink boxes = Render(title, "popup_boxes.png");
    EXPECT_GT(ruTitle.Difference(boxes), ruTitle.count / 3);
}

TEST_F(PopupBuilderTest, TheMessagePopupDimsTheSceneAndClosesFromItsButtons) {
    // Both buttons get a pop-up of their own, since the first tap already closes it.
    for (const char* button : {"OK", "CloseButton"}) {
        SCOPED_TRACE(button);
        Plumora::PopupPanel* p = ShowMessage();
        EXPECT_FALSE(p->DeleteOnClose);
        ASSERT_NE(p->CloseButton, nullptr);
        // A tap beside the window stops at the dimming layer.
        Input::Push({-1, PointerAction::Down, {40, 40}});
        Step();
        Input::Push({-1, PointerAction::Up, {40, 40}});
        Step();
        EXPECT_EQ(sceneClicks, 0);
        Screen::RenderNow();
        EXPECT_LT(Pixel(40, 500).g, 80);  // the green scene, dimmed

        Vec2 at = p->gameObject()->FindChild(button)->GetComponent<RectTransform>()->ScreenCenter();
        Input::Push({-1, PointerAction::Down, at});
        Step();
        Input::Push({-1, PointerAction::Up, at});
        Step();
        // Closing starts with the tap but needs frames to finish; the object is then inactive and
        // gone from the manager's list.
        EXPECT_TRUE(p->IsClosing());
        Step(40);
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
        EXPECT_TRUE(manager->Panels().empty());
        // With DeleteOnClose false the closed pop-up still exists, so it is removed here before
        // the next pass builds another on the same canvas.
        GameObject::DestroyImmediate(p->gameObject());
    }
}

TEST_F(PopupBuilderTest, EveryLabelOfThePopupIsLocalised) {
    Plumora::PopupPanel* p = ShowMessage();
    for (auto* t : p->gameObject()->GetComponentsInChildren<Text>(true)) {
        SCOPED_TRACE(t->gameObject()->Name());
        auto* lt = t->gameObject()->GetComponent<Plumora::LocaleText>();
        ASSERT_NE(lt, nullptr);
        EXPECT_EQ(lt->Sid.rfind("SID_", 0), 0u);
        EXPECT_EQ(t->text, Locale::GetText(lt->Sid));
        // A text equal to its id would satisfy the check above if the lookup merely gave the id
        // back, so that case is ruled out.
        EXPECT_NE(t->text, lt->Sid);
    }
}

}  // namespace
}  // namespace Kordan::Content
