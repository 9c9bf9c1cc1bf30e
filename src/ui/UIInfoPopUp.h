// UIInfoPopUp: a short message that slides in over a screen and slides away by itself after
// a few seconds (no video available, no connection, coming soon...). The kinds' texts are
// "SID_" + the kind's name; a caller may pass a text of its own instead.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "ui/Panel.h"
#include "ui/UIShowHideElement.h"

namespace Plumora {

enum class InfoPanelType { NO_ADS = 0, NO_INTERNET = 1, COMING_SOON = 2, ERROR = 3, NO_LEVELS = 4, NO_RES = 5 };
const char* ToString(InfoPanelType Type);

class UIInfoPopUp : public Panel {
public:
    Engine::Ref<Engine::Text> Description;
    Engine::Ref<UIShowHideElement> SHE;

    // Shows the kind's text (or LocaledText when not empty) for Seconds of real time.
    void Init(InfoPanelType Type, int Seconds, const std::string& LocaledText);
    void Hide();
    const std::string& Shown() const { return shown_; }

private:
    Engine::RoutineHandle hide_;
    std::string shown_;
};

}  // namespace Plumora
