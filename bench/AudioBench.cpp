// Effect requests in a burst (many hits in one physics step) and the language table load.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "content/Content.h"
#include "content/data/SoundSets.h"
#include "core/Locale.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "services/Audio.h"

namespace {

Plumora::Audio* CombatAudio(bool withDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime::Get().Reset();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
    Engine::AudioDevice::SetEnabled(withDevice);
    auto* a = Engine::GameObject::Create("Audio")->AddComponent<Plumora::Audio>();
    a->Init();
    Kordan::Content::AddSceneAudio(Kordan::Content::SoundSet::Combat);
    Engine::Runtime::Get().Frame(1.0 / 60);
    return a;
}

// One frame of 50 hit requests: the first plays, the rest are refused by the delay.
void BM_HitBurstPerFrame(benchmark::State& state) {
    auto* a = CombatAudio(state.range(0) != 0);
    for (auto _ : state) {
        int played = 0;
        for (int i = 0; i < 50; ++i) played += a->PlaySound(Constants::Sounds::Hit, -1);
        benchmark::DoNotOptimize(played);
        state.PauseTiming();
        Engine::Runtime::Get().Frame(0.2);  // past the delay, so the next burst plays again
        state.ResumeTiming();
    }
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_HitBurstPerFrame)->Arg(0)->Arg(1)->ArgName("device");

// Init to OnInitDone with the real Russian table.
void BM_LocaleInit(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Kordan::Content::RegisterAll();
    for (auto _ : state) {
        Engine::Runtime::Get().Reset();
        Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::Prefs::SetInt("Lang", 1);
        auto* l = Engine::GameObject::Create("Locale")->AddComponent<Plumora::Locale>();
        bool done = false;
        l->OnInitDone.Add([&](bool) { done = true; });
        l->Init();
        while (!done) Engine::Runtime::Get().Frame(1.0 / 60);
    }
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_LocaleInit)->Unit(benchmark::kMicrosecond);

}  // namespace
