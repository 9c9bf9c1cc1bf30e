// InputField: a one-line text field. A tap on it takes the focus (one field at a time) and
// asks the platform for text; typed text (Input::TextThisFrame) goes in at the end, Backspace
// takes the last character off, Return or Enter ends the edit (onEndEdit), and so does a tap
// anywhere else. While focused it shows a blinking caret after the text and any text an
// input method is still composing. The label (textComponent) only shows; `text` is the value.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    static constexpr float CaretBlinkSeconds = 0.53f;
    static constexpr const char* Caret = "|";

    std::string text;
    int characterLimit = 40;  // characters (code points), not bytes
    Ref<Text> textComponent;
    Event<const std::string&> onEndEdit;

    // The field being typed into, or nullptr.
    static InputField* Focused();
    bool IsFocused() const { return Focused() == this; }
    void Focus();
    void EndEdit();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Type(const std::string& typed);
    void Show();
    double focusedAt_ = 0;
    bool pressedHere_ = false;
    bool wasPointerDown_ = false;
};

}  // namespace Engine
