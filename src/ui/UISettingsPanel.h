// UISettingsPanel: the lobby's settings pop-up: sound effects, music and vibration switches,
// the language, the terms and privacy links and the game's version. Every switch is saved
// and applied the moment it is pressed: effects and music through the audio manager's
// volumes ("SFXOnOff", "BGMusicOnOff"), vibration through the haptics switch ("VibrOnOff",
// with one light pulse when it comes on), the language through the localisation, which
// re-labels every open screen.
#pragma once
#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "ui/PopupPanel.h"

namespace Kordan {

class UISettingsPanel : public Plumora::PopupPanel {
public:
    Engine::Ref<Engine::Image> SFXOnImage, SFXOffImage;
    Engine::Ref<Engine::Text> SFXLabel;
    Engine::Ref<Engine::Image> VibroOnImage, VibroOffImage;
    Engine::Ref<Engine::Text> VibroLabel;
    Engine::Ref<Engine::Image> MusicOnImage, MusicOffImage;
    Engine::Ref<Engine::Text> MusicLabel;
    Engine::Ref<Engine::Text> LanguageLabel;  // the language shown now, in its own name
    Engine::Ref<Engine::Text> Version;
    // [0] a label's colour when off, [1] when on.
    std::array<Engine::Color, 2> LabelColors{Engine::Color{0.55f, 0.58f, 0.64f, 1}, Engine::Color::White()};
    std::string AppVersion;  // shown as "v." + AppVersion
    std::string TermsUrl, PrivacyUrl;

    bool bVibroOn = false;
    bool bSFXOn = true;
    bool bMusicOn = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnSoundsClick();
    void OnMusicClick();
    void OnVibroClick();
    void OnLanguageClick();  // the next language of the game's tables
    void OnTermsClick();
    void OnPrivacyClick();

private:
    void Redraw();
    void DrawSwitch(bool bOn, Engine::Image* OnImage, Engine::Image* OffImage, Engine::Text* Label);
};

}  // namespace Kordan
