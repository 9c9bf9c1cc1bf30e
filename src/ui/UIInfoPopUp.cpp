/*
 * Picks a localised text and shows it for a short while. Init and ShowEffectDescription both end
 * in Present, which shows the object and starts a delayed Hide. The tween in pendingHide_ is
 * shared, so that at most one hide is waiting. IsPanelShown is set here directly, without the
 * animation flags of the base panel.
 */
#include "ui/UIInfoPopUp.h"

#include "core/Locale.h"
#include "core/TimerFormat.h"

namespace Kordan {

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
    // Reached only by a value outside the enum, such as a cast integer.
    return "ERROR";
}

void UIInfoPopUp::Init(InfoPanelType Type, int Seconds, const std::string& LocaledText) {
    std::string text;
    // A given text id wins over the kind, even for COMING_SOON with seconds. COMING_SOON with 0
    // seconds falls through to "SID_COMING_SOON".
    if (!LocaledText.empty())
        text = Plumora::Locale::GetText(LocaledText);
    else if (Type == InfoPanelType::COMING_SOON && Seconds > 0)
        text = Plumora::Locale::GetText("SID_OPENS_IN") + Plumora::TimerFormat::ShortTime(Seconds);
    else
        text = Plumora::Locale::GetText(std::string("SID_") + ToString(Type));
    Present(text);
}

void UIInfoPopUp::ShowEffectDescription(const std::string& Effect) {
    for (int i = 0; i < 2; ++i)
        if (auto* g = Grad[static_cast<std::size_t>(i)].Get()) g->color = GradColors[static_cast<std::size_t>(i)];
    if (auto* s = SymbolImage.Get()) s->color = GradColors[2];
    Present(Plumora::Locale::GetText("SID_SKILL_" + Effect));
}

void UIInfoPopUp::Present(const std::string& Text) {
    // Without this, a message shown 1 s after another would vanish after 0.2 s, when the first
    // one's 1.2 s ran out.
    pendingHide_.Kill();
    if (auto* d = Description.Get()) d->text = Text;
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    IsPanelShown = true;
    if (auto* she = SHE.Get()) she->Show(true);
    pendingHide_ = Engine::Tween::Delay(
        HideAfterSec, [this] { Hide(); }, false, this);
}

void UIInfoPopUp::Hide() {
    // Hide may also be called before the delay is over; the waiting one must not hide a later
    // message.
    pendingHide_.Kill();
    IsPanelShown = false;
    if (auto* she = SHE.Get()) she->Hide(false);
}

}  // namespace Kordan
