// A whole combat played headless (game seconds simulated per second of wall-clock time), and
// one frame of the combat scene drawn off-screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

#include "combat/CombatGameMode.h"
#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Screen.h"

namespace {

constexpr double Dt = 1.0 / 60.0;

void FreshCombat(std::uint64_t seed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::SetConsoleEnabled(false);
    Engine::AudioDevice::SetEnabled(false);
    Engine::Runtime::Get().Reset();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
    Engine::Random::Seed(seed);
    Kordan::Content::ApplySettings();
    Kordan::Content::RegisterAll();
    // The scene on its own: the test blueprints of the general list fight.
    Engine::SceneManager::LoadScene(Constants::Scenes::Combat);
    Engine::Runtime::Get().Frame(Dt);
}

bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Engine::Runtime::Get().Frame(Dt);
    }
    return pred();
}

using Kordan::CombatGameMode;

// From the scene load to a pilot's death; the counter is game seconds per wall second.
void BM_WholeHeadlessCombat(benchmark::State& state) {
    double gameSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        FreshCombat(seed++);
        state.ResumeTiming();
        const double start = Engine::Time::TimeSinceStart();
        bool over = StepUntil([] { return CombatGameMode::Exist() && CombatGameMode::I()->IsCombatOver(); }, 60 * 600);
        gameSeconds += Engine::Time::TimeSinceStart() - start;
        if (!over) state.SkipWithError("the combat did not end");
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_combat"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_WholeHeadlessCombat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// One frame of the running fight drawn into a 1280 x 720 off-screen surface.
void BM_CombatFrameOffscreen(benchmark::State& state) {
    Engine::Screen::InitHeadless(1280, 720);
    FreshCombat(7);
    StepUntil([] { return CombatGameMode::Exist() && CombatGameMode::I()->IsFighting(); }, 60 * 30);
    for (int i = 0; i < 120; ++i) Engine::Runtime::Get().Frame(Dt);  // the cars meet
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Screen::RenderNow());
    state.counters["draw_calls"] = Engine::Screen::LastFrameStats().drawCalls;
    Engine::Runtime::Get().Reset();
    Engine::Screen::Shutdown();
}
BENCHMARK(BM_CombatFrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
