// Kordan: parses the command line, starts the session and runs the main loop, in a window or
// headless. Everything else lives in the libraries.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "content/Autoplay.h"
#include "content/GameSession.h"
#include "content/GestureScript.h"
#include "content/NotificationList.h"
#include "content/PanelShowcase.h"
#include "content/ScreenTour.h"
#include "content/Tournament.h"
#include "content/data/ContentCheck.h"
#include "content/scenes/Scenes.h"
#include "content/showcase/Showcase.h"
#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/debug/PhysicsDebugView.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullPlatform.h"
#include "engine/render/Screen.h"
#include "services/AdsManager.h"

namespace {
// A run whose progress could not all be stored ends saying so, with status 3.
int SavedOrSaid(int code) {
    if (Plumora::Persistence::RetryPendingWrites()) return code;
    std::fprintf(stderr, "kordan: progress is not being saved: the data directory refuses writes\n");
    return code ? code : 3;
}
}  // namespace
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#endif

int main(int argc, char** argv) {
    std::string error;
    auto opts = KordanApp::Parse(argc, argv, error);
    if (!opts) {
        std::fprintf(stderr, "kordan: %s\n%s\n", error.c_str(), KordanApp::Usage());
        return 2;
    }
    if (opts->help) {
        std::printf("%s\n", KordanApp::Help());
        return 0;
    }
    if (!opts->screenshot.empty() || !opts->screens.empty()) {
        // Found out now rather than after the whole run has been played.
        std::error_code ec;
        auto folder = opts->screens.empty() ? std::filesystem::path(opts->screenshot).parent_path()
                                            : std::filesystem::path(opts->screens);
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "kordan: cannot write the screenshot: the folder %s does not exist\n", folder.c_str());
            return 2;
        }
    }
    // A script is read before playing, so a bad one is told at once.
    std::optional<Kordan::Content::GesturePlayer> gestures;
    if (!opts->gestures.empty()) {
        auto steps = Kordan::Content::LoadGestureScript(opts->gestures, error);
        if (!steps) {
            std::fprintf(stderr, "kordan: bad gesture script: %s\n", error.c_str());
            return 2;
        }
        gestures.emplace(std::move(*steps));
    }
    if (opts->checkContent) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        return Kordan::Content::RunContentCheck(std::cout);
    }

    if (opts->checkSaves) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        return Kordan::Content::CheckSaves(KordanApp::DataDir(*opts), stdout);
    }

    if (opts->listNotifications)
        return Kordan::Content::PrintScheduledNotifications(KordanApp::DataDir(*opts), std::cout);

    // The window first: without a display there is nothing to play in, and the player is told
    // at once rather than left waiting on a window that never shows.
    Engine::AppOptions appOptions;
    // The tournament draws nothing; the screen tour draws off-screen.
    appOptions.headless = opts->headless || opts->tournament || !opts->screens.empty();
    appOptions.renderer = opts->renderer;
    Engine::Application app(appOptions);
    if (!app.Init()) {
        std::fprintf(stderr, "kordan: no window could be opened: %s; use --headless to play without one\n",
                     app.Error().c_str());
        return 2;
    }
    Kordan::Content::SessionOptions session{KordanApp::DataDir(*opts), opts->seed, opts->lang};
    // The staged panels play on a profile in memory: the boxes they add are nobody's.
    if (!opts->openPanel.empty()) session.dataDir.clear();
    Kordan::Content::SetPanelShowcase(opts->openPanel);
    if (!opts->screens.empty()) session.dataDir.clear();  // the tour plays a fresh memory profile
    if (opts->tournament) {
        // Every fight on a memory profile: the tournament touches no saves.
        session.dataDir.clear();
        if (Kordan::Content::StartSession(session) != Kordan::Content::ESessionStart::Started) return 1;
        Engine::AudioDevice::SetEnabled(false);
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        Kordan::Content::TournamentOptions t;
        t.Blueprints = opts->blueprints;
        t.Rounds = opts->rounds;
        t.Jobs = opts->jobs;
        t.Seed = opts->seed.value_or(1);
        t.OutDir = opts->out;
        return Kordan::Content::RunTournament(t);
    }
    switch (Kordan::Content::StartSession(session)) {
        case Kordan::Content::ESessionStart::Started:
            break;
        case Kordan::Content::ESessionStart::StoreInUse:
            std::fprintf(stderr, "kordan: another Kordan is already playing with the saves in %s\n",
                         session.dataDir.c_str());
            return 2;
        case Kordan::Content::ESessionStart::NoStore:
            return 1;
    }

    // Headless runs play into nothing: no sound device is opened at all.
    if (opts->headless) Engine::AudioDevice::SetEnabled(false);

    // The device's services: the system's in a window; headless, a recording stand-in that still
    // answers with this machine's languages. There is no ad network: every platform plays the
    // simulated video that the advertising service draws, answering as --ads says.
    Engine::RewardedVideoStandIn ads = opts->ads;
    ads.seconds = Kordan::AdsManager::VideoSeconds;
    if (app.Headless())
        Engine::Platform::Use(std::make_unique<Engine::NullPlatform>(ads, Engine::DesktopPlatform::SystemLanguages()));
    else
#ifdef __EMSCRIPTEN__
        Engine::Platform::Use(std::make_unique<Engine::WebPlatform>(Engine::WebPlatformOptions{session.dataDir, ads}));
#else
        Engine::Platform::Use(
            std::make_unique<Engine::DesktopPlatform>(Engine::DesktopPlatformOptions{session.dataDir, ads}));
#endif
    Engine::Platform::EventOnBackground().Add([] { Engine::AudioDevice::Pause(true); });
    Engine::Platform::EventOnForeground().Add([] { Engine::AudioDevice::Pause(false); });

    // Bodies and joints over the picture: F3 in a window, --physics-debug from the start.
    Engine::PhysicsDebugView::Install(opts->physicsDebug);
    if (!opts->showcase.empty())
        return Kordan::Content::RunShowcase(app, {opts->showcase, opts->screenshot, opts->frames, opts->physicsDebug});

    if (!opts->screens.empty()) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        int code = Kordan::Content::RunScreenTour(app, opts->screens);
        Engine::Runtime::Get().Reset();
        return code;
    }

    Kordan::Content::SetLobbySceneOptions(
        {opts->openGarage, opts->admin, KordanApp::DataDir(*opts) + "/AdminCarBPs.json"});
    bool reachedLobby = false;
    bool tasksOpened = false;
    // With --tasks the run goes on from the lobby to the tasks screen, and that is where it ends.
    Engine::SceneManager::SceneLoaded().Add([&](Engine::Scene s) {
        if (opts->tasks && s.name == Constants::Scenes::Lobby && !tasksOpened) {
            tasksOpened = true;
            Engine::SceneManager::LoadScene(Kordan::Content::TasksScene);
            return;
        }
        if (s.name == (opts->tasks ? Kordan::Content::TasksScene : Constants::Scenes::Lobby)) reachedLobby = true;
    });
    // The garage opens on the player's own profile, so it is reached through the loading scene
    // that reads it; the development mode alone runs the lobby by itself.
    std::string first = opts->scene.empty() ? Constants::Scenes::Loading : opts->scene;
    if (opts->openGarage && !opts->admin && first == Constants::Scenes::Lobby) first = Constants::Scenes::Loading;
    Engine::SceneManager::LoadScene(first);

    if (opts->autoplay > 0) {
        Kordan::Content::AutoplayOptions autoplay;
        autoplay.Rounds = opts->autoplay;
        autoplay.MinutesBetweenRounds = opts->minutesBetweenRounds;
        autoplay.bStopRoulette = opts->roulette == "stop";
        autoplay.bWatchOffer = opts->offer == "watch";
        autoplay.Screenshot = opts->screenshot;
        int code = Kordan::Content::RunAutoplay(app, autoplay);
        Engine::Platform::SetInBackground(true);
        code = SavedOrSaid(code);
        Engine::Runtime::Get().Reset();
        return code;
    }

    if (app.Headless()) {
        if (!opts->screenshot.empty()) Engine::Screen::InitHeadless(app.Options().width, app.Options().height);
        // Headless: play on the stepped clock to the lobby (or for --frames), report, stop.
        const bool fixedFrames = opts->frames >= 0;
        const int maxFrames = fixedFrames ? opts->frames : 60 * 120;
        // The lobby takes input once the scene-change cover is gone; the gesture script's clock
        // starts there, whatever the frames before it took.
        auto lobbyUp = [&] { return reachedLobby && !Kordan::Content::TransitionCoverShown(); };
        // A second after the script's last step lets what it started (a drop, a save) settle.
        constexpr double SettleSeconds = 1.0;
        double sinceLobbyUp = -1;
        // Without --frames the picture is the lobby itself, once the scene-change cover is gone
        // (or the lobby after the script; a staged panel has had five seconds to finish its
        // animations; the tasks screen fills its rows and texts on its first frames).
        long stagedAt = -1;
        int framesOnTarget = 0;
        auto done = [&] {
            if (reachedLobby) ++framesOnTarget;
            if (!lobbyUp()) return false;
            if (opts->tasks && framesOnTarget <= 5) return false;
            if (gestures && !(gestures->Done() && sinceLobbyUp >= gestures->Length() + SettleSeconds)) return false;
            return opts->openPanel.empty() || (stagedAt >= 0 && Engine::Time::FrameCount() - stagedAt >= 300);
        };
        for (int frame = 0; frame < maxFrames && (fixedFrames || !done()); ++frame) {
            // The headless player accepts the terms as soon as they are shown.
            if (Kordan::Content::AcceptOpenTermsPanel()) std::printf("Terms accepted\n");
            if (stagedAt < 0 && Kordan::Content::StepPanelShowcase()) stagedAt = Engine::Time::FrameCount();
            if (auto notice = Kordan::Content::AnswerOpenNotice(); !notice.empty())
                std::printf("notice: %s\n", notice.c_str());
            if (gestures && (sinceLobbyUp >= 0 || lobbyUp())) {
                sinceLobbyUp = sinceLobbyUp < 0 ? 0 : sinceLobbyUp + app.Options().headlessStep;
                gestures->PlayUntil(sinceLobbyUp, Engine::Display::Height());
            }
            app.Step(app.Options().headlessStep);
        }
        int code = 0;
        if (!opts->screenshot.empty() && !Engine::Screen::SaveScreenshot(opts->screenshot)) code = 1;
        code = SavedOrSaid(code);
        if (gestures) std::printf("Gesture steps played: %zu\n", gestures->Played());
        if (reachedLobby && opts->tasks)
            std::printf("Reached the tasks screen: %s\n", Kordan::Content::ProfileSummary().c_str());
        else if (reachedLobby)
            std::printf("Reached the lobby: %s\n", Kordan::Content::ProfileSummary().c_str());
        else if (!fixedFrames) {
            std::fprintf(stderr, "kordan: the lobby was not reached\n");
            code = 1;
        }
        Engine::Platform::SetInBackground(true);
        Engine::Runtime::Get().Reset();
        return code;
    }

    Engine::Screen::AttachWindow(app);
    Engine::Input::Attach(app);
    bool reported = false;
    app.Run([&] {
        Kordan::Content::StepPanelShowcase();
        if (reachedLobby && !reported) {
            reported = true;
            std::printf("Reached the lobby: %s\n", Kordan::Content::ProfileSummary().c_str());
            std::fflush(stdout);
        }
        return opts->frames >= 0 && Engine::Time::FrameCount() >= opts->frames;
    });
    int code = 0;
    if (!opts->screenshot.empty() && !Engine::Screen::SaveScreenshot(opts->screenshot)) code = 1;
    // A phone sends an app to the background before it ends, so quitting leaves the reminders set.
    Engine::Platform::SetInBackground(true);
    code = SavedOrSaid(code);
    Engine::Runtime::Get().Reset();
    Engine::Platform::Use(nullptr);
    Engine::AudioDevice::Close();
    return code;
}
