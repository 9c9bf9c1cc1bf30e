/*
 * Edits one line of UTF-8 text in whichever field holds the single shared focus. A left click
 * calls Focus; from then on Update feeds the frame's typed text to Type and redraws the label
 * through Show. EndEdit gives up the focus and reports the text. Update relies on pointer events
 * having been handled earlier in the frame.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace Engine {
namespace {
// Held weakly: a field destroyed with its scene is no longer focused.
Ref<InputField>& FocusedField() {
    static Ref<InputField> f;
    return f;
}
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Counts the bytes that start a character: a two-byte letter such as é adds 1.
int CodePoints(const std::string& s) {
    int n = 0;
    for (char c : s) n += Continuation(c) ? 0 : 1;
    return n;
}
// Takes the last character (a whole UTF-8 sequence) off.
void PopCodePoint(std::string& s) {
    while (!s.empty() && Continuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

InputField* InputField::Focused() { return FocusedField().Get(); }

void InputField::Focus() {
    if (IsFocused() || !IsInteractable()) return;
    // The other field must finish first, since its EndEdit turns text input off, which would undo
    // the switch-on below.
    if (InputField* other = Focused()) other->EndEdit();
    FocusedField() = this;
    focusedAt_ = Time::RealTime();
    Input::SetTextInput(true);
    Show();
}

void InputField::EndEdit() {
    if (!IsFocused()) return;
    // Cleared before the event fires, so a listener that calls EndEdit again returns at once, and
    // one may focus another field.
    FocusedField() = nullptr;
    Input::SetTextInput(false);
    Show();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    pressedHere_ = true;
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) Focus();
}

void InputField::Update() {
    Selectable::Update();
    // A press that starts anywhere else ends the edit.
    const bool down = Input::AnyPointerDown();
    // Acts on the frame the pointer goes down, not while it is held. pressedHere_ was set by this
    // field's own OnPointerDown and lasts for one Update.
    if (IsFocused() && down && !wasPointerDown_ && !pressedHere_) EndEdit();
    wasPointerDown_ = down;
    pressedHere_ = false;
    if (!IsFocused()) return;
    const std::string& typed = Input::TextThisFrame();
    if (!typed.empty()) Type(typed);
    Show();
}

void InputField::Type(const std::string& typed) {
    std::size_t at = 0;
    // Return drops the focus and so ends the loop: typing "ab", Return, "cd" in one frame adds
    // just "ab".
    while (at < typed.size() && IsFocused()) {
        const char c = typed[at];
        if (c == '\b') {
            PopCodePoint(text);
            ++at;
        } else if (c == '\n' || c == '\r') {
            EndEdit();
            ++at;
        } else {
            std::size_t end = at + 1;
            while (end < typed.size() && Continuation(typed[end])) ++end;
            // Control characters and text over the limit are skipped as whole sequences, never cut
            // inside a character.
            if (static_cast<unsigned char>(c) >= 0x20 && CodePoints(text) < characterLimit)
                text.append(typed, at, end - at);
            at = end;
        }
    }
}

void InputField::Show() {
    if (!textComponent) return;
    std::string shown = text;
    if (IsFocused()) {
        shown += Input::Composition();
        const double since = Time::RealTime() - focusedAt_;
        // Measured from the moment of focus, so the caret shows at once: visible at 0.3 seconds,
        // hidden at 0.7, visible again at 1.1.
        if (std::fmod(since, 2.0 * CaretBlinkSeconds) < CaretBlinkSeconds) shown += Caret;
    }
    textComponent->text = shown;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

// Gives up the focus without touching the label or firing onEndEdit.
void InputField::OnDestroy() {
    if (IsFocused()) {
        FocusedField() = nullptr;
        Input::SetTextInput(false);
    }
}

}  // namespace Engine
