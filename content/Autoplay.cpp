#include "content/Autoplay.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "car/KordanStatics.h"
#include "combat/CombatGameMode.h"
#include "combat/UICombat.h"
#include "combat/UICombatEnd.h"
#include "combat/UILootboxesFullPanel.h"
#include "combat/UIRewardRoulette.h"
#include "content/GameSession.h"
#include "core/Constants.h"
#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CGame.h"
#include "game/KordanTasks.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIConstructor.h"
#include "garage/UIConstructorGrid.h"
#include "garage/UIInventory.h"
#include "garage/UILobby.h"
#include "garage/UISparePart.h"
#include "lootbox/LootBoxController.h"
#include "lootbox/UILootboxInfoPanel.h"
#include "lootbox/UILootboxRewardPanel.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "vehicle/Car.h"

namespace Kordan::Content {

bool Reachable(Engine::GameObject* control) {
    if (!control || !control->ActiveInHierarchy()) return false;
    auto* rt = control->GetComponent<Engine::RectTransform>();
    if (!rt) return false;
    auto hit = Engine::EventSystem::Raycast(rt->ScreenCenter());
    for (auto* g = hit.gameObject.Get(); g; g = g->Parent())
        if (g == control) return true;
    return false;
}

namespace {

// The finger the autoplay taps with.
constexpr int Finger = 0;

struct CombatRecord {
    bool bWin = false;
    float Seconds = 0;
    std::string Enemy;
    int PlayerParts = 0;
    int EnemyParts = 0;
    // The longest stretch with no part lost and neither car moving more than half a metre.
    float LongestStill = 0;
    std::string Reward;  // ", reward COMMON box in slot 2"; empty without the game's economy
};

// What the loot boxes did over the run.
struct BoxRecord {
    int Won = 0;
    int Lost = 0;  // no free slot when the reward was handed over
    int Opened = 0;
    int PartsGained = 0;
};

// Measures how long a fight stands still: no part lost and neither car's centre more than
// StillReach metres from where it was when the stretch began.
struct StillMeter {
    static constexpr float StillReach = 0.5f;
    float Longest = 0;
    void Sample(CombatGameMode& Mode) {
        const float now = static_cast<float>(Engine::Time::TimeSinceLevelLoad());
        std::array<Engine::Vec2, 2> at{};
        int parts = 0;
        for (int i = 0; i < 2; ++i) {
            Car* car = Mode.CState ? Mode.CState->GetCar(i) : nullptr;
            if (!car) return;
            at[static_cast<std::size_t>(i)] = car->GetCenter();
            parts += static_cast<int>(car->CurrentMaxPartsAmount.x);
        }
        bool moved = !started_ || parts != parts_;
        for (std::size_t i = 0; i < 2 && !moved; ++i) {
            const Engine::Vec2 d{at[i].x - from_[i].x, at[i].y - from_[i].y};
            moved = std::sqrt(d.x * d.x + d.y * d.y) > StillReach;
        }
        if (moved) {
            started_ = true;
            since_ = now;
            from_ = at;
            parts_ = parts;
        }
        Longest = std::max(Longest, now - since_);
    }

private:
    bool started_ = false;
    float since_ = 0;
    int parts_ = 0;
    std::array<Engine::Vec2, 2> from_{};
};

// A fight counts as stalled when it stood still this long.
constexpr float StalledSeconds = 10;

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
                    for (auto& item : reward)
                        if (item && (item->Type == ToString(FSparePart::EType::WEAPON) ||
                                     item->Type == ToString(FSparePart::EType::ARMOR)))
                            wonParts_.push_back({item->Type, item->UID});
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
            std::fprintf(options_.Out, "combat %d: %s in %.1f s vs %s, parts left %d/%d%s\n", round,
                         r.bWin ? "win" : "loss", r.Seconds, r.Enemy.c_str(), r.PlayerParts, r.EnemyParts,
                         r.Reward.c_str());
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
        // A notice about the saved game is read and answered, as a player would.
        if (std::string notice = AnswerOpenNotice(); !notice.empty()) {
            std::fprintf(options_.Out, "notice: %s\n", notice.c_str());
            std::fflush(options_.Out);
        }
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

    // The named control as GameObject::Find answers it, kept from frame to frame: the scene
    // is searched again only once the one found is gone or hidden.
    Engine::GameObject* Shown(std::string_view name) {
        auto it = shown_.find(name);
        if (it == shown_.end()) it = shown_.emplace(std::string(name), nullptr).first;
        auto* g = it->second.Get();
        if (g && !g->IsDestroyed() && g->ActiveInHierarchy() && g->Name() == name) return g;
        it->second = Engine::GameObject::Find(name);
        return it->second.Get();
    }

    // Waits until the named control can be tapped, then taps it.
    bool Tap(const char* name, const char* why) {
        Engine::Ref<Engine::GameObject> control;
        if (!StepUntil(
                [&] {
                    control = Shown(name);
                    return Reachable(control.Get());
                },
                why))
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
            if (!CloseRewardPanel()) return false;
        }
        for (int i = 0; i < slots && !c->OpeningLimitReached(); ++i)
            if (InState(c->GetMyBox(i), {FLootBox::EState::NEW, FLootBox::EState::IDLE})) {
                if (!StartThroughInfoPanel(i)) return false;
                break;
            }
        if (!SpeedUpOneBox()) return false;
        return FitWonParts();
    }

    // ---------------------------------------------------------------- the garage
    // A fixed policy, played with a finger: every weapon or armour part won since the last
    // visit is dragged out of the list onto a free cell next to the car, and kept only if it
    // links to the pilot (else dragged back off and the next free cell tried). Nothing else on
    // the car is ever moved or taken off.
    static UIConstructor* Garage() {
        auto* lobby = LobbyGameMode::Exist() ? LobbyGameMode::I() : nullptr;
        return lobby && lobby->UI ? lobby->UI->UIConstr.Get() : nullptr;
    }
    static FCar* PlayerCar() {
        return CGame::Exist() && CGame::I()->MyUser ? &CGame::I()->MyUser->Data.UserCar : nullptr;
    }
    static int CarParts() {
        FCar* car = PlayerCar();
        return car && car->Parts ? static_cast<int>(car->Parts->size()) : 0;
    }
    static Engine::Vec2 Centre(Engine::GameObject* g) { return Engine::RectTransform::Of(g)->ScreenCenter(); }
    // Free cells with a part beside them, column by column.
    static std::vector<Vec2Int> FreeCellsNextToCar(const FCar& car) {
        std::vector<Vec2Int> cells;
        for (int x = 0; x < FCar::GridWidth; ++x)
            for (int y = 0; y < FCar::GridHeight; ++y)
                if (!car.GetPart({x, y}) && !car.GetNeighbors({x, y}).empty()) cells.push_back({x, y});
        return cells;
    }

    // A finger drag: a short sideways start (so a list entry gives up a part rather than
    // scrolling the list), then on to the target in a few steps.
    void DragFinger(Engine::Vec2 from, Engine::Vec2 to) {
        const Engine::Vec2 side = from + Engine::Vec2{-40, 0};
        Engine::Input::Push({Finger, Engine::PointerAction::Down, from});
        Frame();
        Engine::Input::Push({Finger, Engine::PointerAction::Move, side});
        Frame();
        for (int i = 1; i <= 4; ++i) {
            Engine::Input::Push({Finger, Engine::PointerAction::Move, Engine::Vec2::Lerp(side, to, i / 4.f)});
            Frame();
        }
        Engine::Input::Push({Finger, Engine::PointerAction::Up, to});
        Frame();
        Frames(0.3);  // the dropped part settles into its cell
    }

    // Wheels the list until the entry can be reached; false when it never can.
    bool ScrollTo(UIInventorySparePart* entry) {
        auto* list = Garage() && Garage()->UIInv ? Garage()->UIInv->Scroll.Get() : nullptr;
        for (int i = 0; i < 60 && !Reachable(entry->gameObject()); ++i) {
            if (!list) return false;
            const Engine::Vec2 at = Centre(list->gameObject());
            // Wheel steps up bring the top of the list into view.
            const float step = Centre(entry->gameObject()).y > at.y ? 1.f : -1.f;
            Engine::Input::PushScroll({at, {0, step}});
            Frames(0.1);
        }
        return Reachable(entry->gameObject());
    }

    bool FitWonParts() {
        if (wonParts_.empty() || !PlayerCar()) return true;
        const auto parts = std::move(wonParts_);
        wonParts_.clear();
        if (!Tap("CarTapArea", "the car in the lobby never became available")) return false;
        if (!StepUntil([] { return Garage() && Garage()->IsOpen(); }, "the garage did not open")) return false;
        Frames(0.8);  // the garage's controls come in
        for (const auto& [type, uid] : parts) {
            auto* entry = Garage()->UIInv ? Garage()->UIInv->Entry(type, uid) : nullptr;
            if (!entry || !entry->MyItem || entry->MyItem->Amount <= 0) continue;  // already on the car
            std::string outcome = "left in the inventory: it links nowhere";
            for (const Vec2Int cell : FreeCellsNextToCar(*PlayerCar())) {
                if (!ScrollTo(entry)) {
                    outcome = "left in the inventory: its entry cannot be reached";
                    break;
                }
                auto* slot = Garage()->UIGrid->GetSlot(cell.x, cell.y);
                const Engine::Vec2 target = Centre(slot->gameObject());
                DragFinger(Centre(entry->gameObject()), target);
                auto placed = PlayerCar()->GetPart(cell);
                if (!placed || placed->UID != uid) continue;
                if (PlayerCar()->IsPartConnectedToThePilot(cell)) {
                    outcome = fmt::format("on at {},{}: car {} parts", cell.x, cell.y, CarParts());
                    break;
                }
                // Off the car again, into the list.
                if (!ScrollTo(entry)) return false;
                DragFinger(target, Centre(entry->gameObject()));
                if (PlayerCar()->GetPart(cell)) {
                    std::fprintf(stderr, "kordan: autoplay stopped: an unlinked %s could not be taken off\n",
                                 uid.c_str());
                    return false;
                }
            }
            std::fprintf(options_.Out, "garage: %s %s\n", uid.c_str(), outcome.c_str());
            std::fflush(options_.Out);
        }
        if (!Tap("CloseConstructorButton", "the garage's close button never became available")) return false;
        return StepUntil([] { return Garage() && !Garage()->IsOpen(); }, "the garage did not close");
    }

    // The reward panel of an opened box, closed with its OK button once it has come in.
    bool CloseRewardPanel() {
        auto* panel = Engine::Runtime::Get().FindFirst<UILootboxRewardPanel>(true);
        if (!panel || !panel->IsShown()) return true;
        if (!Tap("RewardOKButton", "the reward panel's OK button never became available")) return false;
        return StepUntil([panel] { return !panel->IsShown(); }, "the reward panel did not close");
    }

    // A waiting box started from its information panel.
    bool StartThroughInfoPanel(int slot) {
        if (!Tap(fmt::format("BoxSlot{}", slot).c_str(), "a waiting loot box slot never became available"))
            return false;
        if (!InfoPanelTakesTaps()) return false;
        if (!Tap("StartOpenButton", "the information panel's start button never became available")) return false;
        return StepUntil([] { return !ShownInfoPanel(); }, "the information panel did not close");
    }

    // The information panel's buttons take taps once it has punched in.
    bool InfoPanelTakesTaps() {
        return StepUntil([] { return ShownInfoPanel() && !ShownInfoPanel()->IsShowing(); },
                         "the information panel never opened");
    }

    static UILootboxInfoPanel* ShownInfoPanel() {
        for (auto* p : Engine::Runtime::Get().FindAll<UILootboxInfoPanel>())
            if (p->IsPanelShown) return p;
        return nullptr;
    }

    // With videos on offer, one opening box (not the supply box) opened at once for a video.
    bool SpeedUpOneBox() {
        auto* c = boxes_.Get();
        if (!c || AdsManager::Answer() != EAdsAnswer::OK) return true;
        for (int i = 0; i < static_cast<int>(c->PlayerBoxes.Slots.size()); ++i) {
            auto box = c->GetMyBox(i);
            if (!InState(box, {FLootBox::EState::OPENING}) || LootBoxConfigSO::IsSupplyBox(box)) continue;
            const std::string uid = box->UID;
            const int opened = box_.Opened;
            if (!Tap(fmt::format("BoxSlot{}", i).c_str(), "an opening loot box slot never became available"))
                return false;
            if (!InfoPanelTakesTaps()) return false;
            if (!Tap("SpeedupButton", "the information panel's open-now button never became available")) return false;
            if (!StepUntil([&] { return box_.Opened > opened; }, "the video did not open the box")) return false;
            std::fprintf(options_.Out, "sped up %s box in slot %d by video: %d %s\n", uid.c_str(), i, lastOpenedParts_,
                         lastOpenedParts_ == 1 ? "part" : "parts");
            return CloseRewardPanel();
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
        if (!CombatGameMode::bAutoMove() && !Tap("AutopilotButton", "the autopilot switch never became available"))
            return false;
        StillMeter still;
        if (!StepUntil(
                [&] {
                    if (!CombatGameMode::Exist()) return false;
                    still.Sample(*CombatGameMode::I());
                    return CombatGameMode::I()->IsCombatOver();
                },
                "the combat did not end"))
            return false;
        r.LongestStill = still.Longest;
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
        if (!PressThroughResult(r)) return false;
        const auto reward = mode->CED.RewardItem;
        const auto before = SlotUIDs();
        // The rate-us question may come over the result; the headless player postpones it.
        if (!StepUntil([this] { return Shown("OKButton") != nullptr; }, "the result screen never opened")) return false;
        if (!AnswerRateUs()) return false;
        if (!Tap("OKButton", "the result screen's OK button never became available")) return false;
        if (bStandalone_)
            return StepUntil([&] { return !thisCombat && CombatGameMode::Exist(); }, "the combat did not restart");
        if (!StepUntil([] { return ActiveScene() == Constants::Scenes::Lobby; }, "the lobby did not come back"))
            return false;
        if (boxes_ && reward && Plumora::IsLootBox(reward))
            NoteBoxReward(*reward, before, r);
        else if (boxes_ && bOpenedNow_)
            ++box_.Won;
        bOpenedNow_ = false;
        return true;
    }

    // The rate-us question comes over the result screen as it opens; the headless player
    // postpones it.
    bool AnswerRateUs() {
        for (int i = 0; i < 10; ++i) Frame();
        if (!Shown("UIRateUs")) return true;
        Frames(1.0);  // the window takes no input while it pops in
        if (!Tap("RateUsNo", "the rate-us question could not be answered")) return false;
        return StepUntil([this] { return !Shown("UIRateUs"); }, "the rate-us question did not close");
    }

    // The result screen up to its OK button: the roulette stopped for a video or declined,
    // then the box offer taken for a video or passed, as the run was told.
    bool PressThroughResult(CombatRecord& r) {
        auto endScreen = [] {
            auto* mode = CombatGameMode::Exist() ? CombatGameMode::I() : nullptr;
            auto* ui = mode ? mode->UI.Get() : nullptr;
            return ui ? ui->CEnd.Get() : nullptr;
        };
        auto roulette = [] {
            auto* mode = CombatGameMode::Exist() ? CombatGameMode::I() : nullptr;
            auto* ui = mode ? mode->UI.Get() : nullptr;
            auto* rr = ui ? ui->RRoulette.Get() : nullptr;
            return rr && rr->gameObject()->ActiveInHierarchy() ? rr : nullptr;
        };
        if (!StepUntil([&] { return roulette() || (endScreen() && endScreen()->IsAtButtonStage()); },
                       "the result screen did not reach its button"))
            return false;
        if (!AnswerRateUs()) return false;
        if (roulette()) {
            bool noVideo = false;
            if (options_.bStopRoulette) {
                // A video that is not watched (--ads) is asked for again until the roulette stops;
                // with none to be had, the player gives up and declines, as a person would.
                for (int tries = 0; roulette() && !endScreen()->IsAtButtonStage(); ++tries) {
                    if (tries >= 5) {
                        if (!Tap("RouletteNoThanksButton", "the roulette's decline button never became available"))
                            return false;
                        noVideo = true;
                        break;
                    }
                    if (!Tap("RouletteStopButton", "the roulette's stop button never became available")) return false;
                    StepUntil([&] { return endScreen()->IsAtButtonStage() || Reachable(Shown("RouletteStopButton")); },
                              "the roulette did not answer");
                }
            } else if (!Tap("RouletteNoThanksButton", "the roulette's decline button never became available")) {
                return false;
            }
            if (!StepUntil([&] { return endScreen()->IsAtButtonStage(); }, "the roulette did not hand back"))
                return false;
            auto* mode = CombatGameMode::I();
            r.Reward = mode->CED.RewardItem
                           ? fmt::format(", roulette paid {}", mode->CED.RewardItem->UID)
                           : std::string(noVideo ? ", roulette declined after 5 videos failed: no reward"
                                                 : ", roulette declined: no reward");
        }
        auto* mode = CombatGameMode::I();
        if (!mode->CED.RewardItem) return true;
        if (!StepUntil([&] { return endScreen()->OfferPanel() && !endScreen()->OfferPanel()->IsShowing(); },
                       "the box offer did not open"))
            return false;
        const std::string box = mode->CED.RewardItem->UID;
        lastOpenedParts_ = -1;
        if (options_.bWatchOffer) {
            if (!Tap("OfferAdButton", "the offer's video button never became available")) return false;
            if (!StepUntil([&] { return endScreen()->OfferPanel() == nullptr || !mode->CED.RewardItem; },
                           "the offer's video did not answer"))
                return false;
            if (!mode->CED.RewardItem) {
                r.Reward += fmt::format(", {} box opened now: {} part{}", box, lastOpenedParts_,
                                        lastOpenedParts_ == 1 ? "" : "s");
                bOpenedNow_ = true;
                // The reward panel over the result screen, closed by its OK.
                if (!Tap("RewardOKButton", "the reward panel's OK button never became available")) return false;
                return true;
            }
        }
        if (auto* panel = endScreen()->OfferPanel()) {
            const bool bFull = panel->FullSlotsCancelButton && panel->FullSlotsCancelButton->ActiveSelf();
            if (!Tap(bFull ? "OfferLoseButton" : "OfferCancelButton",
                     "the offer's negative button never became available"))
                return false;
        }
        return StepUntil([&] { return endScreen()->OfferPanel() == nullptr; }, "the box offer did not close");
    }

    // Where the combat's box went: the slot that was empty before OK and holds it now, or
    // nowhere when the row was full.
    void NoteBoxReward(const Plumora::Item& reward, const std::vector<std::string>& before, CombatRecord& r) {
        const auto after = SlotUIDs();
        for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
            if (before[i].empty() && after[i] == reward.UID) {
                ++box_.Won;
                r.Reward += fmt::format(", reward {} box in slot {}", reward.UID, i);
                return;
            }
        ++box_.Lost;
        r.Reward += fmt::format(", reward {} box lost: no free slot", reward.UID);
    }

    std::string Summary() const {
        const int n = static_cast<int>(records_.size());
        int wins = 0, stalled = 0;
        std::vector<float> lengths;
        for (auto& r : records_) {
            wins += r.bWin ? 1 : 0;
            stalled += r.LongestStill >= StalledSeconds ? 1 : 0;
            lengths.push_back(r.Seconds);
        }
        std::sort(lengths.begin(), lengths.end());
        float median = 0, longest = 0;
        if (n > 0) {
            median =
                n % 2 ? lengths[static_cast<std::size_t>(n / 2)]
                      : (lengths[static_cast<std::size_t>(n / 2 - 1)] + lengths[static_cast<std::size_t>(n / 2)]) / 2;
            longest = lengths.back();
        }
        std::string out = fmt::format(
            "summary: {} combats, {} wins, {} losses, win rate {:.1f} %, median {:.1f} s, longest {:.1f} s, {} stalled "
            "(10 s or more with no part lost and no car moving)",
            n, wins, n - wins, n ? 100.0 * wins / n : 0.0, median, longest, stalled);
        if (!bStandalone_) out.append(fmt::format("; car {} parts", CarParts()));
        if (boxes_)
            out.append(fmt::format("; boxes {} won, {} lost for want of a slot, {} opened; {} part{} gained", box_.Won,
                                   box_.Lost, box_.Opened, box_.PartsGained, box_.PartsGained == 1 ? "" : "s"));
        if (CGame::Exist() && CGame::I()->TaskFactory) {
            const int tasks = CGame::I()->TaskFactory->CompletedTasks;
            out.append(fmt::format("; {} task{} completed", tasks, tasks == 1 ? "" : "s"));
        }
        return out;
    }

    Engine::Application& app_;
    AutoplayOptions options_;
    std::shared_ptr<Engine::ManualWallClock> clock_;
    bool bStandalone_ = false;
    std::vector<CombatRecord> records_;
    bool bOpenedNow_ = false;
    Engine::Ref<LootBoxController> boxes_;
    std::uint64_t rewardListener_ = 0;
    BoxRecord box_;
    int lastOpenedParts_ = 0;
    // Weapon and armour parts won since the last visit to the garage: type, UID.
    std::vector<std::pair<std::string, std::string>> wonParts_;
    std::map<std::string, Engine::Ref<Engine::GameObject>, std::less<>> shown_;
};

}  // namespace

int RunAutoplay(Engine::Application& App, const AutoplayOptions& Options) {
    Player player(App, Options);
    return player.Run();
}

}  // namespace Kordan::Content
