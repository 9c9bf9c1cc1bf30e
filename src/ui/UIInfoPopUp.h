// InfoPanelType and UIInfoPopUp: the short information pop-up of the lobby and the combat.
// Init shows a message of a kind (its text id is "SID_" + the kind's name, or a given text
// id, or for COMING_SOON with seconds the opens-in text with the time left) and hides it
// again after HideAfterSec; a new Init cancels the pending hide. ShowEffectDescription
// tells what a part's skill does, in the skill colours.
#pragma once
#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "ui/Panel.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

enum class InfoPanelType { NO_ADS = 0, NO_INTERNET = 1, COMING_SOON = 2, ERROR = 3, NO_LEVELS = 4, NO_RES = 5 };
const char* ToString(InfoPanelType Type);

class UIInfoPopUp : public Plumora::Panel {
public:
    static constexpr float HideAfterSec = 1.2f;

    Engine::Ref<Engine::Text> Description;
    // The two-colour gradient: [0] takes the start colour, [1] the end colour.
    std::array<Engine::Ref<Engine::Image>, 2> Grad;
    Engine::Ref<Engine::Text> SymbolImage;
    // [0] gradient start, [1] gradient end, [2] symbol colour.
    std::array<Engine::Color, 3> GradColors{Engine::Color{0.2f, 0.5f, 0.9f, 1}, Engine::Color{0.1f, 0.2f, 0.5f, 1},
                                            Engine::Color::White()};
    Engine::Ref<Plumora::UIShowHideElement> SHE;

    // Seconds > 0 only matter for COMING_SOON; LocaledText, when not empty, is a text id.
    void Init(InfoPanelType Type, int Seconds = 0, const std::string& LocaledText = "");
    void Hide();
    void ShowEffectDescription(const std::string& Effect);

private:
    void Present(const std::string& Text);
    Engine::Tween pendingHide_;
};

}  // namespace Kordan
