// LoadingGameMode: the mode of the "Loading" scene. Its routine loads the profile, starts the
// language tables, applies the settings, keeps the loading screen up for at least
// LoadingTime and, on the very first start, waits for the terms to be accepted.
#pragma once
#include "core/AManager.h"
#include "engine/EngineFwd.h"

namespace Kordan {

class UITermsPanel;

class LoadingGameMode : public Plumora::AManager<LoadingGameMode> {
public:
    Engine::Event<> EventOnComplete;
    // Progress of the loading screen, 0..1, shown by the slider when the scene has one.
    float SliderValue = 0;
    Engine::Ref<Engine::Slider> LoadingSlider;
    Engine::Ref<UITermsPanel> TermsPanel;
    float LoadingTime = 1.0f;
    float ElapsedTime = 0;

    void Update() override;
    // Starts the loading routine on this mode's object.
    void StartLoading();
    Engine::Routine LoadingRoutine();
    void OnTermsAccepted();
    void LoadSettings();
    void UpdateSlider();
    void LoadUserData();
    void LoadLocale();
    void OnInitLocale(bool bSuccess);
};

}  // namespace Kordan
