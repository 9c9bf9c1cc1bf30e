// The text field fed through the real SDL event path (SDL_TEXTINPUT, SDL_TEXTEDITING, key
// presses) and the event system's taps.
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/Input.h"
#include "support/UiFixture.h"

namespace Engine {
namespace {

class InputFieldTest : public TestSupport::UiFixture {
protected:
    // The background box catches the taps, and the label child shows what the field displays.
    // Finished edits are collected as "name:text", so tests with two fields can tell which one
    // ended.
    InputField* MakeField(const std::string& name, float x) {
        Image* back = Box(name, x, 100, 400, 80);
        auto* f = back->gameObject()->AddComponent<InputField>();
        f->targetGraphic = back;
        GameObject* label = UI::CreateObject("Text", back->gameObject());
        f->textComponent = label->AddComponent<Text>();
        f->onEndEdit.Add([this, name](const std::string& t) { ended.push_back(name + ":" + t); });
        return f;
    }
    static void Typed(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Copies one byte less than the buffer holds; the zeroed event then guarantees the
        // terminator even for a text that is too long.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_TRUE(Input::HandleSdlEvent(&e));
    }
    static void Composing(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        ASSERT_TRUE(Input::HandleSdlEvent(&e));
    }
    static void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Input::HandleSdlEvent(&e);
        e.type = SDL_KEYUP;
        // A repeat stands for a key that is still held, so it has no key-up.
        if (!repeat) Input::HandleSdlEvent(&e);
    }
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ATapFocusesTypingBackspaceAndEnterEditTheText) {
    InputField* f = MakeField("Name", 100);
    f->text = "Car";
    Typed("ignored");  // nothing has the focus yet
    Step();
    EXPECT_EQ(f->text, "Car");
    Tap({150, 140});
    Step();
    ASSERT_TRUE(f->IsFocused());
    EXPECT_TRUE(Input::TextInputOn());
    // The caret is part of the displayed text only; the field's own text stays without it.
    EXPECT_EQ(f->textComponent->text, "Car|") << "a caret after the text";
    Typed(" Wedg");
    Typed("\xC3\xA9");  // é, two bytes
    Step();
    EXPECT_EQ(f->text, "Car Wedg\xC3\xA9");
    Composing("ka");
    Step();
    // Position 0 from rfind limited to 0 means "starts with", which leaves open whether a caret
    // follows.
    EXPECT_EQ(f->textComponent->text.rfind("Car Wedg\xC3\xA9ka", 0), 0u) << "the composition shows after the text";
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE, true);  // held: it goes on deleting
    Step();
    // Two presses removed three bytes: the two of é and the g before it.
    EXPECT_EQ(f->text, "Car Wed") << "a whole character at a time";
    Key(SDLK_RETURN);
    Step();
    EXPECT_FALSE(f->IsFocused());
    EXPECT_FALSE(Input::TextInputOn());
    EXPECT_EQ(f->textComponent->text, "Car Wed");
    // One entry: leaving the field by Enter reports the edit exactly once.
    EXPECT_EQ(ended, (std::vector<std::string>{"Name:Car Wed"}));
    Typed("x");
    Step();
    EXPECT_EQ(f->text, "Car Wed");
}

TEST_F(InputFieldTest, TheCaretBlinksTheLimitHoldsAndATapElsewhereEndsTheEdit) {
    InputField* a = MakeField("A", 100);
    InputField* b = MakeField("B", 700);
    a->characterLimit = 3;
    Tap({150, 140});
    Step();
    int shown = 0;
    for (int i = 0; i < 64; ++i) {
        Step();
        // The field is empty, so its label is exactly the caret while that is shown.
        shown += a->textComponent->text == "|" ? 1 : 0;
    }
    // Of 64 frames the caret must be visible in 17 to 47. The wide range proves blinking without
    // fixing its rhythm or phase.
    EXPECT_GT(shown, 16);
    EXPECT_LT(shown, 48) << "the caret blinks";
    Typed("\xD0\x96\xD0\x96xyz");  // ЖЖxyz: three characters fit, in five bytes
    Step();
    EXPECT_EQ(a->text, "\xD0\x96\xD0\x96x");
    Tap({750, 140});  // the other field takes the focus
    Step();
    EXPECT_TRUE(b->IsFocused());
    // A tap on B first ends the edit of A, which reports its text.
    EXPECT_EQ(ended, (std::vector<std::string>{"A:\xD0\x96\xD0\x96x"}));
    Tap({1500, 900});  // nothing there
    Step();
    EXPECT_EQ(InputField::Focused(), nullptr);
    // The second entry comes from B, so an edit is reported even if nothing was typed.
    EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
}  // namespace Engine
