#include "ui/UIInfoPopUp.h"

#include "core/Locale.h"

namespace Plumora {

const char* ToString(InfoPanelType Type) {
    switch (Type) {
        case InfoPanelType::NO_ADS:
            return "NO_ADS";
        case InfoPanelType::NO_INTERNET:
            return "NO_INTERNET";
        case InfoPanelType::COMING_SOON:
            return "COMING_SOON";
        case InfoPanelType::ERROR:
            return "ERROR";
        case InfoPanelType::NO_LEVELS:
            return "NO_LEVELS";
        case InfoPanelType::NO_RES:
            return "NO_RES";
    }
    return "ERROR";
}

void UIInfoPopUp::Init(InfoPanelType Type, int Seconds, const std::string& LocaledText) {
    gameObject()->SetActive(true);
    shown_ = LocaledText.empty() ? Locale::GetText(std::string("SID_") + ToString(Type)) : LocaledText;
    if (Description) Description->text = shown_;
    if (SHE) SHE->Show(true);
    StopRoutine(hide_);
    Engine::Ref<UIInfoPopUp> self(this);
    hide_ = StartRoutine([](Engine::Ref<UIInfoPopUp> me, int s) -> Engine::Routine {
        co_await Engine::WaitRealtime(s > 0 ? s : 2);
        if (me) me->Hide();
    }(self, Seconds));
}

void UIInfoPopUp::Hide() {
    if (SHE)
        SHE->Hide(false);
    else
        gameObject()->SetActive(false);
}

}  // namespace Plumora
