/*
 * Runs start-up as one coroutine: the load steps come first, then a frame loop waits until
 * ElapsedTime, advanced by Update, reaches LoadingTime. Without Update calls a positive
 * LoadingTime would never be reached. EventOnComplete is the way out, raised directly for a known
 * user or through OnTermsAccepted.
 */
#include "game/LoadingGameMode.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "core/VibroController.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/CGame.h"
#include "profile/User.h"
#include "services/Audio.h"
#include "services/CNotifications.h"
#include "ui/UITermsPanel.h"

namespace Kordan {
using Plumora::Persistence;

void LoadingGameMode::Update() { ElapsedTime += Engine::Time::DeltaTime(); }

void LoadingGameMode::StartLoading() { StartRoutine(LoadingRoutine()); }

Engine::Routine LoadingGameMode::LoadingRoutine() {
    LoadUserData();
    LoadLocale();
    LoadSettings();
    for (;;) {
        // The slider is updated before the exit test, so its last value is the full 1 rather than
        // that of the frame before.
        UpdateSlider();
        if (ElapsedTime >= LoadingTime) break;
        co_await Engine::NextFrame();
    }
    if (Engine::Prefs::GetInt(Constants::SaveKeys::HasUser, 0) != 0) {
        EventOnComplete.Invoke();
    } else if (TermsPanel) {
        TermsPanel->Show([this] { OnTermsAccepted(); });
    } else {
        // Without a terms panel nobody could ever accept; say so instead of hanging.
        Engine::Log::Error("Unable to find Terms Panel!", gameObject());
    }
}

void LoadingGameMode::OnTermsAccepted() { EventOnComplete.Invoke(); }

void LoadingGameMode::UpdateSlider() {
    // A LoadingTime of 0 counts as finished and avoids the division. With LoadingTime 2, an
    // ElapsedTime of 0.5 gives 0.25 and one of 2.1 is clamped to 1.
    SliderValue = std::clamp(LoadingTime > 0 ? ElapsedTime / LoadingTime : 1.f, 0.f, 1.f);
    if (LoadingSlider) LoadingSlider->SetValue(SliderValue);
}

void LoadingGameMode::LoadUserData() {
    if (CGame::Exist() && CGame::I()->MyUser) CGame::I()->MyUser->BeginPlay();
}

void LoadingGameMode::LoadLocale() {
    if (!CGame::Exist() || !CGame::I()->Locale) return;
    // Subscribed before Init, so a completion raised from inside Init is not missed.
    CGame::I()->Locale->OnInitDone.Add(this, &LoadingGameMode::OnInitLocale);
    CGame::I()->Locale->Init();
}

// Removes itself, so a later Init of the same locale does not come back here. The result flag is
// ignored: notifications are started even when the locale reports failure.
void LoadingGameMode::OnInitLocale(bool) {
    if (CGame::Exist() && CGame::I()->Locale)
        CGame::I()->Locale->OnInitDone.Remove(this, &LoadingGameMode::OnInitLocale);
    if (CGame::Exist() && CGame::I()->Notifications) CGame::I()->Notifications->Init();
}

void LoadingGameMode::LoadSettings() {
    Plumora::VibroController::SetEnabled(Persistence::Vibration() == 1);
    // During start-up the audio manager is not live yet and starts from its own volumes.
    if (auto* audio = Plumora::Audio::Get()) {
        audio->SetSFXVolume(Persistence::Sounds() == 1 ? 1.f : 0.f);
        audio->SetMusicVolume(Persistence::BGMusic() == 1 ? 1.f : 0.f);
    }
}

}  // namespace Kordan
