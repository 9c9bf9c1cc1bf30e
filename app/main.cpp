// Kordan: parses the command line, starts the session and runs the main loop, in a window or
// headless. Everything else lives in the libraries.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "content/Autoplay.h"
#include "content/GameSession.h"
#include "content/NotificationList.h"
#include "content/showcase/Showcase.h"
#include "content/data/ContentCheck.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/debug/PhysicsDebugView.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullPlatform.h"
#include "engine/render/Screen.h"

int main(int argc, char** argv) {
    std::string error;
    auto opts = KordanApp::Parse(argc, argv, error);
    if (!opts) {
        std::fprintf(stderr, "kordan: %s\n%s\n", error.c_str(), KordanApp::Usage());
        return 2;
    }
    if (opts->help) {
        std::printf("%s\n", KordanApp::Usage());
        return 0;
    }
    if (opts->checkContent) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        return Kordan::Content::RunContentCheck(std::cout);
    }

    if (opts->listNotifications) return Kordan::Content::PrintScheduledNotifications(KordanApp::DataDir(*opts), std::cout);

    Kordan::Content::SessionOptions session{KordanApp::DataDir(*opts), opts->seed, opts->lang};
    if (!Kordan::Content::StartSession(session)) return 1;

    // Headless runs play into nothing: no sound device is opened at all.
    if (opts->headless) Engine::AudioDevice::SetEnabled(false);

    Engine::AppOptions appOptions;
    appOptions.headless = opts->headless;
    std::optional<Engine::Application> window;
    window.emplace(appOptions);
    if (!window->Init()) {
        std::fprintf(stderr, "kordan: no window could be opened (%s); playing headless\n", window->Error().c_str());
        window.reset();
        appOptions.headless = true;
        window.emplace(appOptions);
    }
    Engine::Application& app = *window;
    // The device's services: the system's in a window; headless, a recording stand-in that still
    // answers with this machine's languages.
    if (app.Headless())
        Engine::Platform::Use(
            std::make_unique<Engine::NullPlatform>(opts->ads, Engine::DesktopPlatform::SystemLanguages()));
    else
        Engine::Platform::Use(
            std::make_unique<Engine::DesktopPlatform>(Engine::DesktopPlatformOptions{session.dataDir, opts->ads}));
    Engine::Platform::EventOnBackground().Add([] { Engine::AudioDevice::Pause(true); });
    Engine::Platform::EventOnForeground().Add([] { Engine::AudioDevice::Pause(false); });

    // Bodies and joints over the picture: F3 in a window, --physics-debug from the start.
    Engine::PhysicsDebugView::Install(opts->physicsDebug);
    if (!opts->showcase.empty())
        return Kordan::Content::RunShowcase(app, {opts->showcase, opts->screenshot, opts->frames, opts->physicsDebug});

    bool reachedLobby = false;
    Engine::SceneManager::SceneLoaded().Add([&](Engine::Scene s) {
        if (s.name == Constants::Scenes::Lobby) reachedLobby = true;
    });
    Engine::SceneManager::LoadScene(opts->scene.empty() ? Constants::Scenes::Loading : opts->scene);

    if (opts->autoplay > 0) {
        Kordan::Content::AutoplayOptions autoplay;
        autoplay.Rounds = opts->autoplay;
        autoplay.MinutesBetweenRounds = opts->minutesBetweenRounds;
        autoplay.Screenshot = opts->screenshot;
        int code = Kordan::Content::RunAutoplay(app, autoplay);
        Engine::Platform::SetInBackground(true);
        Engine::Runtime::Get().Reset();
        return code;
    }

    if (app.Headless()) {
        if (!opts->screenshot.empty()) Engine::Screen::InitHeadless(app.Options().width, app.Options().height);
        // Headless: play on the stepped clock to the lobby (or for --frames), report, stop.
        const bool fixedFrames = opts->frames >= 0;
        const int maxFrames = fixedFrames ? opts->frames : 60 * 120;
        for (int frame = 0; frame < maxFrames && (fixedFrames || !reachedLobby); ++frame) {
            // The headless player accepts the terms as soon as they are shown.
            if (Kordan::Content::AcceptOpenTermsPanel()) std::printf("Terms accepted\n");
            app.Step(app.Options().headlessStep);
        }
        int code = 0;
        if (!opts->screenshot.empty() && !Engine::Screen::SaveScreenshot(opts->screenshot)) code = 1;
        if (reachedLobby)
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
    Engine::Runtime::Get().Reset();
    Engine::Platform::Use(nullptr);
    Engine::AudioDevice::Close();
    return code;
}
