// The result screen's whole sequence on the real game, each frame stepped and drawn off-screen
// at 1280 x 720: the title, the progress bar's animation, the punch, the box won, the
// hand-over to the roulette (stopped by the video stand-in), the pick, and the offer to open
// the box at once. Reports the worst frame of the sequence, its 99th percentile and its median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "combat/CombatGameMode.h"
#include "combat/UICombat.h"
#include "combat/UICombatEnd.h"
#include "combat/UILootboxesFullPanel.h"
#include "combat/UIRewardRoulette.h"
#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullPlatform.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CGame.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "vehicle/Car.h"
#include "vehicle/Health.h"

namespace {

constexpr double Dt = 1.0 / 60.0;
using Kordan::CombatGameMode;

CombatGameMode* Mode() { return CombatGameMode::Exist() ? CombatGameMode::I() : nullptr; }
Kordan::UICombatEnd* End() { return Mode() && Mode()->UI ? Mode()->UI->CEnd.Get() : nullptr; }

bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Engine::Runtime::Get().Frame(Dt);
    }
    return pred();
}

// A tap at the control's centre, as the player's finger gives it (one frame down, one up).
void Tap(const std::string& name) {
    auto* g = Engine::GameObject::Find(name);
    if (!g) return;
    const Engine::Vec2 at = Engine::RectTransform::Of(g)->ScreenCenter();
    Engine::Input::Push({0, Engine::PointerAction::Down, at});
    Engine::Runtime::Get().Frame(Dt);
    Engine::Input::Push({0, Engine::PointerAction::Up, at});
}

// The lobby of a player with two combats of the cycle done, then the fight of the third.
bool ToTheRouletteCombat() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::SetConsoleEnabled(false);
    Engine::AudioDevice::SetEnabled(false);
    Engine::Runtime::Get().Reset();
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
    Engine::Platform::Use(std::make_unique<Engine::NullPlatform>());
    Engine::Random::Seed(7);
    Kordan::Content::ApplySettings();
    Kordan::Content::RegisterAll();
    Kordan::AdsManager::SetAnswer(Kordan::EAdsAnswer::OK);
    Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
    Engine::SceneManager::LoadScene(Constants::Scenes::Loading);
    auto scene = [](const char* name) {
        return [name] { return Engine::SceneManager::GetActiveScene().name == name; };
    };
    if (!StepUntil(scene(Constants::Scenes::Lobby), 1200)) return false;
    auto* user = Kordan::CGame::I()->MyUser.Get();
    user->UpdateStats(Constants::UserStats::TotalCombats, 2 - user->UserStats->Get_INT("TotalCombats"));
    user->SaveStats();
    Engine::SceneManager::LoadScene(Constants::Scenes::Combat);
    return StepUntil([] { return Mode() && Mode()->IsFighting(); }, 1200);
}

void BM_ResultScreenSequenceFrames(benchmark::State& state) {
    std::vector<double> frames, updates, renders;
    for (auto _ : state) {
        Engine::Screen::InitHeadless(1280, 720);
        if (!ToTheRouletteCombat()) {
            state.SkipWithError("the combat did not start");
            break;
        }
        // A defeat: the roulette follows all the same, and no rate-us question covers it.
        auto* own = Mode()->CState->GetCar(0);
        own->PILOT_TRANSFORM->GetComponent<Kordan::Health>()->DeltaHealth(-1000000);

        // One frame: the game's step and its picture; the iteration's time is the frames'.
        double sequence = 0;
        auto frame = [&] {
            using Ms = std::chrono::duration<double, std::milli>;
            const auto t0 = std::chrono::steady_clock::now();
            Engine::Runtime::Get().Frame(Dt);
            const auto t1 = std::chrono::steady_clock::now();
            Engine::Screen::RenderNow();
            const auto t2 = std::chrono::steady_clock::now();
            const double ms = Ms(t2 - t0).count();
            frames.push_back(ms);
            updates.push_back(Ms(t1 - t0).count());
            renders.push_back(Ms(t2 - t1).count());
            sequence += ms / 1000;
        };
        auto playUntil = [&](const std::function<bool()>& pred, int maxFrames) {
            for (int i = 0; i < maxFrames && !pred(); ++i) frame();
            return pred();
        };
        auto roulette = [] {
            auto* rr = Mode()->UI->RRoulette.Get();
            return rr && rr->gameObject()->ActiveInHierarchy() ? rr : nullptr;
        };
        bool ok = playUntil([] { return End() && End()->gameObject()->ActiveInHierarchy(); }, 600) &&
                  playUntil([&] { return roulette() != nullptr; }, 600);
        if (ok) {
            playUntil([] { return false; }, 150);  // the roulette grows in and swings
            Tap("RouletteStopButton");
            ok = playUntil([] { return End()->OfferPanel() && !End()->OfferPanel()->IsShowing(); }, 60 * 12);
            playUntil([] { return false; }, 150);  // the offer waits for its answer
        }
        state.SetIterationTime(sequence);
        Engine::Runtime::Get().Reset();
        Engine::Screen::Shutdown();
        Engine::Platform::Use(nullptr);
        if (!ok) {
            state.SkipWithError("the sequence did not reach the offer");
            break;
        }
    }
    if (frames.empty()) return;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["worst_ms"] = sorted.back();
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    // Where a frame's time goes: the game's step, and drawing it.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_update_ms"] = median(updates);
    state.counters["median_draw_ms"] = median(renders);
    state.counters["worst_update_ms"] = *std::max_element(updates.begin(), updates.end());
    state.counters["worst_draw_ms"] = *std::max_element(renders.begin(), renders.end());
}
BENCHMARK(BM_ResultScreenSequenceFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
