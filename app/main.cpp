// Kordan: parses the command line, starts the session and runs the main loop, in a window or
// headless. Everything else lives in the libraries.
#include <cstdio>
#include <optional>

#include "CommandLine.h"
#include "content/GameSession.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"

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

    Kordan::Content::SessionOptions session{KordanApp::DataDir(*opts), opts->seed, opts->lang};
    if (!Kordan::Content::StartSession(session)) return 1;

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

    bool reachedLobby = false;
    Engine::SceneManager::SceneLoaded().Add([&](Engine::Scene s) {
        if (s.name == Constants::Scenes::Lobby) reachedLobby = true;
    });
    Engine::SceneManager::LoadScene(opts->scene.empty() ? Constants::Scenes::Loading : opts->scene);

    if (app.Headless()) {
        // Headless: play to the lobby on the stepped clock, report, and stop.
        const int maxFrames = opts->frames >= 0 ? opts->frames : 60 * 120;
        for (int frame = 0; frame < maxFrames && !reachedLobby; ++frame) {
            if (Kordan::Content::AcceptOpenTermsPanel()) std::printf("Terms accepted\n");
            app.Step(app.Options().headlessStep);
        }
        if (!reachedLobby) {
            std::fprintf(stderr, "kordan: the lobby was not reached\n");
            return 1;
        }
        std::printf("Reached the lobby: %s\n", Kordan::Content::ProfileSummary().c_str());
        Engine::Runtime::Get().Reset();
        return 0;
    }

    bool reported = false;
    app.Run([&] {
        // Until the terms panel can be drawn and tapped, the window accepts it for the player.
        if (Kordan::Content::AcceptOpenTermsPanel()) std::printf("Terms accepted\n");
        if (reachedLobby && !reported) {
            reported = true;
            std::printf("Reached the lobby: %s\n", Kordan::Content::ProfileSummary().c_str());
            std::fflush(stdout);
        }
        return opts->frames >= 0 && Engine::Time::FrameCount() >= opts->frames;
    });
    Engine::Runtime::Get().Reset();
    return 0;
}
