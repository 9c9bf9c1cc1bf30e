// UISureClearPanel: asks before the car is cleared. Yes takes every part but the pilot off
// the car; both answers close the panel.
#pragma once
#include "engine/ui/Selectable.h"
#include "ui/PopupPanel.h"

namespace Kordan {

class UISureClearPanel : public Plumora::PopupPanel {
public:
    Engine::Ref<Engine::Button> YesButton;
    Engine::Ref<Engine::Button> NoButton;

    void OnShowStart() override;
    void OnYesClick();
    void OnNoClick() { Close(); }

private:
    bool bListening = false;
};

}  // namespace Kordan
