/*
 * Mirrors the sound, music and vibration settings in three flags and draws the pop-up from them.
 * OnEnable reads the live state, a click flips its flag, and Redraw brings images and labels in
 * line. A language click only asks the localisation to switch; the label follows through the event
 * subscribed in OnEnable.
 */
#include "ui/UISettingsPanel.h"

#include "core/Constants.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "core/Utils.h"
#include "core/VibroController.h"
#include "services/Audio.h"

namespace Kordan {
using Plumora::Audio;
using Plumora::Persistence;

namespace {
// Every language other than ru is shown as English.
const char* LanguageName(Constants::Lang L) { return L == Constants::Lang::ru ? "Русский" : "English"; }
}  // namespace

void UISettingsPanel::OnEnable() {
    if (Audio::Get()) {
        // Any volume above 0 counts as on. A volume of 0.4 shows as on, and switching off and on
        // again sets it to 1. Without an audio manager the flags keep their last values.
        bSFXOn = Audio::SFXVolume() > 0;
        bMusicOn = Audio::BGMusicVolume() > 0;
    }
    bVibroOn = Plumora::VibroController::IsEnabled();
    Redraw();
    if (auto* v = Version.Get()) v->text = "v." + AppVersion;
    // The language line follows a switch once the new table is in (LocaleText labels
    // re-label themselves).
    if (auto* loc = Plumora::Locale::Get()) loc->OnLanguageChangedEvent.Add(this, &UISettingsPanel::Redraw);
}

void UISettingsPanel::OnDisable() {
    // Pairs with the Add in OnEnable; without it, each reopening would subscribe Redraw once more.
    if (auto* loc = Plumora::Locale::Get()) loc->OnLanguageChangedEvent.Remove(this, &UISettingsPanel::Redraw);
}

void UISettingsPanel::Redraw() {
    DrawSwitch(bSFXOn, SFXOnImage.Get(), SFXOffImage.Get(), SFXLabel.Get());
    DrawSwitch(bMusicOn, MusicOnImage.Get(), MusicOffImage.Get(), MusicLabel.Get());
    DrawSwitch(bVibroOn, VibroOnImage.Get(), VibroOffImage.Get(), VibroLabel.Get());
    if (auto* l = LanguageLabel.Get())
        l->text = LanguageName(Plumora::Locale::Get() ? Plumora::Locale::Get()->CurrentLanguage : Constants::Lang::en);
}

void UISettingsPanel::DrawSwitch(bool bOn, Engine::Image* OnImage, Engine::Image* OffImage, Engine::Text* Label) {
    if (OnImage) OnImage->SetEnabled(bOn);
    if (OffImage) OffImage->SetEnabled(!bOn);
    if (Label) Label->color = LabelColors[bOn ? 1 : 0];
}

void UISettingsPanel::OnSoundsClick() {
    bSFXOn = !bSFXOn;
    Redraw();
    if (auto* a = Audio::Get()) a->SetSFXVolume(bSFXOn ? 1.f : 0.f);
    // Saved even when there is no audio manager to apply it to.
    Persistence::SetSounds(bSFXOn ? 1 : 0);
}

void UISettingsPanel::OnMusicClick() {
    bMusicOn = !bMusicOn;
    Redraw();
    if (auto* a = Audio::Get()) a->SetMusicVolume(bMusicOn ? 1.f : 0.f);
    Persistence::SetBGMusic(bMusicOn ? 1 : 0);
}

void UISettingsPanel::OnVibroClick() {
    bVibroOn = !bVibroOn;
    // Must come before the pulse below, which is meant to be felt with vibration already on.
    // Switching off returns before reaching it.
    Plumora::VibroController::SetEnabled(bVibroOn);
    Redraw();
    if (!bVibroOn) {
        Persistence::SetVibration(0);
        return;
    }
    Plumora::VibroController::Vibrate(Plumora::VibroController::EVibroPower::LIGHT);
    Persistence::SetVibration(1);
}

void UISettingsPanel::OnLanguageClick() {
    auto* loc = Plumora::Locale::Get();
    if (!loc) return;
    // Steps through the enum and wraps: the last value plus one equals NUM, which gives 0. This
    // relies on the languages being numbered from 0 without gaps, with NUM last.
    const int next = (static_cast<int>(loc->CurrentLanguage) + 1) % static_cast<int>(Constants::Lang::NUM);
    loc->ChangeLanguage(static_cast<Constants::Lang>(next));
}

void UISettingsPanel::OnTermsClick() {
    // The panel closes even when there is no address to open.
    Close();
    if (!TermsUrl.empty()) Plumora::Utils::OpenURL(TermsUrl);
}

void UISettingsPanel::OnPrivacyClick() {
    Close();
    if (!PrivacyUrl.empty()) Plumora::Utils::OpenURL(PrivacyUrl);
}

}  // namespace Kordan
