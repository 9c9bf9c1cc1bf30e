#include "content/Autoplay.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>

#include "combat/CombatGameMode.h"
#include "combat/UICombat.h"
#include "content/GameSession.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/Car.h"

namespace Kordan::Content {
namespace {

// The finger the autoplay taps with.
constexpr int Finger = 0;

struct CombatRecord {
    bool bWin = false;
    float Seconds = 0;
    std::string Enemy;
    int PlayerParts = 0;
    int EnemyParts = 0;
};

class Player {
public:
    Player(Engine::Application& app, const AutoplayOptions& options) : app_(app), options_(options) {
        // The calendar moves with the stepped clock, so timers run the same way every time.
        clock_ = std::make_shared<Engine::ManualWallClock>(Engine::WallClock::UtcNow());
        Engine::WallClock::Use(clock_);
    }
    ~Player() { Engine::WallClock::Use(nullptr); }

    int Run() {
        // From the loading scene the rounds start in the lobby; a combat scene started on its
        // own (no game core) restarts itself after every OK instead.
        if (!StepUntil([] { return ActiveScene() == Constants::Scenes::Lobby || CombatGameMode::Exist(); },
                       "neither the lobby nor a combat was reached"))
            return 1;
        bStandalone_ = ActiveScene() == Constants::Scenes::Combat;
        for (int round = 1; round <= options_.Rounds; ++round) {
            CombatRecord r;
            if (!PlayRound(r)) return 1;
            records_.push_back(r);
            std::fprintf(options_.Out, "combat %d: %s in %.1f s vs %s, parts left %d/%d\n", round, r.bWin ? "win" : "loss",
                         r.Seconds, r.Enemy.c_str(), r.PlayerParts, r.EnemyParts);
            std::fflush(options_.Out);
        }
        std::fprintf(options_.Out, "%s\n", Summary().c_str());
        std::fflush(options_.Out);
        return 0;
    }

private:
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene().name; }

    void Frame() {
        AcceptOpenTermsPanel();
        const double dt = app_.Options().headlessStep;
        clock_->Advance(dt);
        app_.Step(dt);
    }

    // Steps until pred holds; false (with why on stderr) after the round's time limit.
    bool StepUntil(const std::function<bool()>& pred, const char* why) {
        const int maxFrames = static_cast<int>(options_.MaxRoundSeconds / app_.Options().headlessStep);
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        if (pred()) return true;
        std::fprintf(stderr, "kordan: autoplay stopped: %s\n", why);
        return false;
    }

    // Whether a tap at the control's centre would reach it (nothing covers it).
    static bool Reachable(Engine::GameObject* control) {
        if (!control || !control->ActiveInHierarchy()) return false;
        auto* rt = control->GetComponent<Engine::RectTransform>();
        if (!rt) return false;
        auto hit = Engine::EventSystem::Raycast(rt->ScreenCenter());
        for (auto* g = hit.gameObject.Get(); g; g = g->Parent())
            if (g == control) return true;
        return false;
    }

    // Waits until the named control can be tapped, then taps it.
    bool Tap(const char* name, const char* why) {
        Engine::Ref<Engine::GameObject> control;
        if (!StepUntil([&] {
                control = Engine::GameObject::Find(name);
                return Reachable(control.Get());
            }, why))
            return false;
        Engine::Vec2 at = control->GetComponent<Engine::RectTransform>()->ScreenCenter();
        Engine::Input::Push({Finger, Engine::PointerAction::Down, at});
        Frame();
        Engine::Input::Push({Finger, Engine::PointerAction::Up, at});
        Frame();
        return true;
    }

    bool PlayRound(CombatRecord& r) {
        if (!bStandalone_ && !Tap("PlayButton", "the lobby's play button never became available")) return false;
        if (!StepUntil([] { return ActiveScene() == Constants::Scenes::Combat && CombatGameMode::Exist(); },
                       "the combat scene was not reached"))
            return false;
        Engine::Ref<CombatGameMode> thisCombat(CombatGameMode::I());
        // The combat is fought on autopilot; a stored manual choice is switched back.
        if (!CombatGameMode::bAutoMove() &&
            !Tap("AutopilotButton", "the autopilot switch never became available"))
            return false;
        if (!StepUntil([] { return CombatGameMode::Exist() && CombatGameMode::I()->IsCombatOver(); },
                       "the combat did not end"))
            return false;
        Frame();  // the dead pilot leaves its car's count
        auto* mode = CombatGameMode::I();
        r.bWin = mode->CED.bWin;
        r.Seconds = mode->CombatLength();
        r.Enemy = mode->CarsData.size() > 1 && mode->CarsData[1] ? mode->CarsData[1]->UID : std::string("none");
        auto parts = [mode](int i) {
            Car* car = mode->CState ? mode->CState->GetCar(i) : nullptr;
            return car ? static_cast<int>(car->CurrentMaxPartsAmount.x) : 0;
        };
        r.PlayerParts = parts(0);
        r.EnemyParts = parts(1);
        if (!Tap("OKButton", "the result screen's OK button never became available")) return false;
        if (bStandalone_)
            return StepUntil([&] { return !thisCombat && CombatGameMode::Exist(); }, "the combat did not restart");
        return StepUntil([] { return ActiveScene() == Constants::Scenes::Lobby; }, "the lobby did not come back");
    }

    std::string Summary() const {
        const int n = static_cast<int>(records_.size());
        int wins = 0;
        std::vector<float> lengths;
        for (auto& r : records_) {
            wins += r.bWin ? 1 : 0;
            lengths.push_back(r.Seconds);
        }
        std::sort(lengths.begin(), lengths.end());
        float median = 0, longest = 0;
        if (n > 0) {
            median = n % 2 ? lengths[static_cast<std::size_t>(n / 2)]
                           : (lengths[static_cast<std::size_t>(n / 2 - 1)] + lengths[static_cast<std::size_t>(n / 2)]) / 2;
            longest = lengths.back();
        }
        return fmt::format("summary: {} combats, {} wins, {} losses, win rate {:.1f} %, median {:.1f} s, longest {:.1f} s", n,
                           wins, n - wins, n ? 100.0 * wins / n : 0.0, median, longest);
    }

    Engine::Application& app_;
    AutoplayOptions options_;
    std::shared_ptr<Engine::ManualWallClock> clock_;
    bool bStandalone_ = false;
    std::vector<CombatRecord> records_;
};

}  // namespace

int RunAutoplay(Engine::Application& App, const AutoplayOptions& Options) {
    Player player(App, Options);
    return player.Run();
}

}  // namespace Kordan::Content
