#include "content/Autoplay.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>

#include "car/KordanStatics.h"
#include "combat/CombatGameMode.h"
#include "combat/UICombat.h"
#include "content/GameSession.h"
#include "game/CGame.h"
#include "core/Constants.h"
#include "lootbox/LootBoxController.h"
#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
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
    std::string Reward;  // ", reward COMMON box in slot 2"; empty without the game's economy
};

// What the loot boxes did over the run.
struct BoxRecord {
    int Won = 0;
    int Lost = 0;  // no free slot when the reward was handed over
    int Opened = 0;
    int PartsGained = 0;
};

class Player {
public:
    Player(Engine::Application& app, const AutoplayOptions& options) : app_(app), options_(options) {
        // The calendar moves with the stepped clock, so timers run the same way every time.
        clock_ = std::make_shared<Engine::ManualWallClock>(Engine::WallClock::UtcNow());
        Engine::WallClock::Use(clock_);
    }
    ~Player() {
        if (auto* c = boxes_.Get()) c->EventOnLootBoxOpenReward.Remove(rewardListener_);
        Engine::WallClock::Use(nullptr);
    }

    int Run() {
        // From the loading scene the rounds start in the lobby; a combat scene started on its
        // own (no game core) restarts itself after every OK instead.
        if (!StepUntil([] { return ActiveScene() == Constants::Scenes::Lobby || CombatGameMode::Exist(); },
                       "neither the lobby nor a combat was reached"))
            return 1;
        bStandalone_ = ActiveScene() == Constants::Scenes::Combat;
        if (!bStandalone_ && CGame::Exist() && CGame::I()->LBCtr) {
            boxes_ = CGame::I()->LBCtr;
            rewardListener_ = boxes_->EventOnLootBoxOpenReward.Add(
                [this](std::shared_ptr<FLootBox>, int, const std::vector<std::shared_ptr<Plumora::Item>>& reward) {
                    lastOpenedParts_ = KordanStatics::SparePartsAmount(reward);
                    ++box_.Opened;
                    box_.PartsGained += lastOpenedParts_;
                });
        }
        for (int round = 1; round <= options_.Rounds; ++round) {
            if (round > 1 && options_.MinutesBetweenRounds > 0) clock_->Advance(options_.MinutesBetweenRounds * 60);
            if (boxes_ && !TendBoxes()) return 1;
            CombatRecord r;
            if (!PlayRound(r)) return 1;
            records_.push_back(r);
            std::fprintf(options_.Out, "combat %d: %s in %.1f s vs %s, parts left %d/%d%s\n", round, r.bWin ? "win" : "loss",
                         r.Seconds, r.Enemy.c_str(), r.PlayerParts, r.EnemyParts, r.Reward.c_str());
            std::fflush(options_.Out);
        }
        std::fprintf(options_.Out, "%s\n", Summary().c_str());
        std::fflush(options_.Out);
        return options_.Screenshot.empty() || Screenshot() ? 0 : 1;
    }

private:
    // Draws only the closing frame (drawing every frame would slow the rounds down), once the
    // transition screen has uncovered the lobby, on the run's own calendar.
    bool Screenshot() {
        Frames(1.5);
        if (!Engine::Screen::HasTarget() && !Engine::Screen::InitHeadless(app_.Options().width, app_.Options().height))
            return false;
        Frame();
        return Engine::Screen::SaveScreenshot(options_.Screenshot);
    }

    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene().name; }

    void Frame() {
        AcceptOpenTermsPanel();
        const double dt = app_.Options().headlessStep;
        clock_->Advance(dt);
        app_.Step(dt);
    }

    void Frames(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / app_.Options().headlessStep); i < n; ++i) Frame();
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

    static bool InState(const std::shared_ptr<FLootBox>& box, std::initializer_list<FLootBox::EState> states) {
        if (FLootBox::IsEmpty(box)) return false;
        for (auto st : states)
            if (box->State == st) return true;
        return false;
    }

    std::vector<std::string> SlotUIDs() const {
        std::vector<std::string> out;
        if (auto* c = boxes_.Get())
            for (auto& b : c->PlayerBoxes.Slots) out.push_back(FLootBox::IsEmpty(b) ? std::string() : b->UID);
        return out;
    }

    // The start of a round in the lobby: taps every ready box open, then starts a waiting
    // box if the opening limit allows, as a player would before the next fight.
    bool TendBoxes() {
        // Boxes that ran out during the combat or the time away turn ready on the slot row's
        // next one-second tick.
        Frames(1.1);
        auto* c = boxes_.Get();
        if (!c) return true;
        const int slots = static_cast<int>(c->PlayerBoxes.Slots.size());
        for (int i = 0; i < slots; ++i) {
            auto box = c->GetMyBox(i);
            if (!InState(box, {FLootBox::EState::READY_TO_OPEN})) continue;
            const std::string uid = box->UID;
            const int opened = box_.Opened;
            if (!Tap(fmt::format("BoxSlot{}", i).c_str(), "a ready loot box slot never became available")) return false;
            if (box_.Opened == opened) {
                std::fprintf(stderr, "kordan: autoplay stopped: the ready box in slot %d did not open\n", i);
                return false;
            }
            std::fprintf(options_.Out, "opened %s box from slot %d: %d %s\n", uid.c_str(), i, lastOpenedParts_,
                         lastOpenedParts_ == 1 ? "part" : "parts");
        }
        for (int i = 0; i < slots && !c->OpeningLimitReached(); ++i)
            if (InState(c->GetMyBox(i), {FLootBox::EState::NEW, FLootBox::EState::IDLE})) {
                if (!Tap(fmt::format("BoxSlot{}", i).c_str(), "a waiting loot box slot never became available")) return false;
                break;
            }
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
        const auto reward = mode->CED.RewardItem;
        const auto before = SlotUIDs();
        // The rate-us question may come over the result; the headless player postpones it.
        if (!StepUntil([] { return Engine::GameObject::Find("OKButton") != nullptr; },
                       "the result screen never opened"))
            return false;
        for (int i = 0; i < 10; ++i) Frame();
        if (Engine::GameObject::Find("UIRateUs")) {
            Frames(1.0);  // the window takes no input while it pops in
            if (!Tap("RateUsNo", "the rate-us question could not be answered")) return false;
            if (!StepUntil([] { return !Engine::GameObject::Find("UIRateUs"); }, "the rate-us question did not close"))
                return false;
        }
        if (!Tap("OKButton", "the result screen's OK button never became available")) return false;
        if (bStandalone_)
            return StepUntil([&] { return !thisCombat && CombatGameMode::Exist(); }, "the combat did not restart");
        if (!StepUntil([] { return ActiveScene() == Constants::Scenes::Lobby; }, "the lobby did not come back")) return false;
        if (boxes_ && reward && Plumora::IsLootBox(reward)) NoteBoxReward(*reward, before, r);
        return true;
    }

    // Where the combat's box went: the slot that was empty before OK and holds it now, or
    // nowhere when the row was full.
    void NoteBoxReward(const Plumora::Item& reward, const std::vector<std::string>& before, CombatRecord& r) {
        const auto after = SlotUIDs();
        for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
            if (before[i].empty() && after[i] == reward.UID) {
                ++box_.Won;
                r.Reward = fmt::format(", reward {} box in slot {}", reward.UID, i);
                return;
            }
        ++box_.Lost;
        r.Reward = fmt::format(", reward {} box lost: no free slot", reward.UID);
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
        std::string out = fmt::format(
            "summary: {} combats, {} wins, {} losses, win rate {:.1f} %, median {:.1f} s, longest {:.1f} s", n, wins,
            n - wins, n ? 100.0 * wins / n : 0.0, median, longest);
        if (boxes_)
            out.append(fmt::format("; boxes {} won, {} lost for want of a slot, {} opened; {} part{} gained", box_.Won,
                                   box_.Lost, box_.Opened, box_.PartsGained, box_.PartsGained == 1 ? "" : "s"));
        return out;
    }

    Engine::Application& app_;
    AutoplayOptions options_;
    std::shared_ptr<Engine::ManualWallClock> clock_;
    bool bStandalone_ = false;
    std::vector<CombatRecord> records_;
    Engine::Ref<LootBoxController> boxes_;
    std::uint64_t rewardListener_ = 0;
    BoxRecord box_;
    int lastOpenedParts_ = 0;
};

}  // namespace

int RunAutoplay(Engine::Application& App, const AutoplayOptions& Options) {
    Player player(App, Options);
    return player.Run();
}

}  // namespace Kordan::Content
