// A whole combat played headless (game seconds simulated per second of wall-clock time), and
// one frame of the combat scene drawn off-screen and in a window, each against the same
// number of plain quads of the same size drawn by SDL alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "combat/CombatGameMode.h"
#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Application.h"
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

// Seconds of CPU the whole process used so far: the drawing threads of a GL driver count too.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The anchor: a clear and `count` copies of one translucent side x side picture, spread over
// the screen, straight through SDL_Renderer, as a program with no engine would draw them.
class PlainQuads {
public:
    PlainQuads(SDL_Renderer* renderer, int width, int height, int count, int side)
        : renderer_(renderer), width_(width), height_(height), count_(count), side_(std::max(1, side)) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side_, side_, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < side_; ++y)
            for (int x = 0; x < side_; ++x) {
                // A round part on a clear ground, as most pictures are.
                const float dx = (x + 0.5f) / side_ - 0.5f, dy = (y + 0.5f) / side_ - 0.5f;
                const Uint32 a = dx * dx + dy * dy < 0.25f ? 255u : 0u;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = (a << 24) | 0x00b4785au;
            }
        texture_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    ~PlainQuads() {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    PlainQuads(const PlainQuads&) = delete;
    PlainQuads& operator=(const PlainQuads&) = delete;

    void Draw() {
        SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
        SDL_RenderClear(renderer_);
        const int across = std::max(1, width_ - side_), down = std::max(1, height_ - side_);
        for (int i = 1; i < count_; ++i) {
            SDL_Rect dst{(i * 97) % across, (i * 53) % down, side_, side_};
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    SDL_Renderer* renderer_;
    int width_, height_, count_, side_;
    SDL_Texture* texture_ = nullptr;
};

// Waits for the frame to be done: a GL driver may still be drawing when the calls return.
void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// One frame of the running fight against the same number of plain quads, in blocks of frames
// taking turns: quads of 64 pixels (ratio_64px), and quads as large as the frame's draws are on
// average, covering the same area (ratio_area); the _median counters are the medians of the
// rounds' own ratios. The quads go through the same renderer as
// the game's frame. window 0: the off-screen software target; window 1: a window drawn by
// SDL's accelerated renderer (llvmpipe where there is no GPU); window 2: a window drawn in
// software, into its own pixels. The windows are skipped with no display.
void BM_CombatFrameVsPlainQuads(benchmark::State& state) {
    constexpr int Width = 1280, Height = 720, Block = 10;
    const bool window = state.range(0) != 0;
    const Engine::RendererKind kind = state.range(0) == 2 ? Engine::RendererKind::Software : Engine::RendererKind::Gpu;
    std::unique_ptr<Engine::Application> app;
    SDL_Surface* anchorTarget = nullptr;
    SDL_Renderer* anchorRenderer = nullptr;
    if (window) {
        Engine::AppOptions options;
        options.headless = false;
        options.width = Width;
        options.height = Height;
        options.renderer = kind;
        app = std::make_unique<Engine::Application>(options);
        if (!app->Init() || !Engine::Screen::AttachWindow(*app)) {
            state.SkipWithError("no window can be opened here");
            return;
        }
        if (app->Drawing() != kind) {
            Engine::Screen::Shutdown();
            state.SkipWithError("this window cannot be drawn with that renderer");
            return;
        }
        anchorRenderer = app->Renderer();
    } else {
        Engine::Screen::InitHeadless(Width, Height);
        anchorTarget = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
        anchorRenderer = SDL_CreateSoftwareRenderer(anchorTarget);
    }
    FreshCombat(7);
    StepUntil([] { return CombatGameMode::Exist() && CombatGameMode::I()->IsFighting(); }, 60 * 30);
    for (int i = 0; i < 120; ++i) Engine::Runtime::Get().Frame(Dt);  // the cars meet
    Engine::Screen::RenderNow();
    const Engine::PainterStats stats = Engine::Screen::LastFrameStats();
    const int count = std::max(1, stats.drawCalls);
    const int side = static_cast<int>(std::lround(std::sqrt(stats.drawnArea / count)));
    PlainQuads small(anchorRenderer, Width, Height, count, 64), matched(anchorRenderer, Width, Height, count, side);
    auto gameFrame = [&] {
        Engine::Screen::RenderNow();
        if (window) Finish(anchorRenderer);
    };
    auto smallFrame = [&] {
        small.Draw();
        if (window) Finish(anchorRenderer);
    };
    auto matchedFrame = [&] {
        matched.Draw();
        if (window) Finish(anchorRenderer);
    };
    const std::function<void()> sides[3] = {gameFrame, smallFrame, matchedFrame};
    double spent[3] = {0, 0, 0};
    // Each round's own ratios too: a burst of load on the machine spoils a round or two, which
    // the median leaves out, where it moves the ratio of the sums.
    std::vector<double> roundSmall, roundMatched;
    long frames = 0;
    int round = 0;
    for (auto _ : state) {
        double t[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int which = (k + round) % 3;
            const double t0 = ProcessSeconds();
            for (int i = 0; i < Block; ++i) sides[which]();
            t[which] = ProcessSeconds() - t0;
            spent[which] += t[which];
        }
        if (t[1] > 0) roundSmall.push_back(t[0] / t[1]);
        if (t[2] > 0) roundMatched.push_back(t[0] / t[2]);
        ++round;
        frames += Block;
        state.SetIterationTime(t[0] / Block);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["game_cpu_ms"] = 1e3 * spent[0] / double(frames);
    state.counters["quads64_cpu_ms"] = 1e3 * spent[1] / double(frames);
    state.counters["quads_area_cpu_ms"] = 1e3 * spent[2] / double(frames);
    state.counters["ratio_64px"] = spent[1] > 0 ? spent[0] / spent[1] : 0;
    state.counters["ratio_area"] = spent[2] > 0 ? spent[0] / spent[2] : 0;
    state.counters["ratio_64px_median"] = median(roundSmall);
    state.counters["ratio_area_median"] = median(roundMatched);
    state.counters["draw_calls"] = count;
    state.counters["quad_side"] = side;
    Engine::Runtime::Get().Reset();
    Engine::Screen::Shutdown();
    if (anchorTarget) {
        SDL_DestroyRenderer(anchorRenderer);
        SDL_FreeSurface(anchorTarget);
    }
}
BENCHMARK(BM_CombatFrameVsPlainQuads)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
