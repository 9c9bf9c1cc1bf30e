/*
 * Drives the game through two combats and saves a PNG at chosen moments. Tour advances the
 * application frame by frame: Until runs frames until a condition holds, Seconds runs a fixed
 * stretch, Tap presses a control once it can be reached and Shot writes the picture. Play chains
 * them in a strict order, as each stage relies on the screen the one before it left, and it stops
 * at the first wait, tap or picture that fails.
 */
#include "content/ScreenTour.h"

#include <fmt/format.h>
#include <functional>

#include "combat/CombatGameMode.h"
#include "combat/UICombat.h"
#include "combat/UICombatEnd.h"
#include "combat/UILootboxesFullPanel.h"
#include "combat/UIRewardRoulette.h"
#include "content/Autoplay.h"
#include "content/GameSession.h"
#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/CGame.h"
#include "lootbox/LootBoxController.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "ui/RateUsController.h"
#include "vehicle/Car.h"
#include "vehicle/Health.h"

namespace Kordan::Content {

namespace {

class Tour {
public:
    Tour(Engine::Application& App, std::string Dir) : app_(App), dir_(std::move(Dir)) {}

    bool Play() {
        // The rate-us question would cover the result screens: this player has answered it.
        Plumora::Persistence::SaveEncrypted<int>(RateUsController::RateUsResultSaveKey, RateUsController::Accepted);
        AdsManager::SetAnswer(EAdsAnswer::OK);
        Engine::SceneManager::LoadScene(Constants::Scenes::Loading);
        // The scene's name is not enough: the lobby counts as reached only when the transition
        // cover has gone as well.
        if (!Until([] { return Scene() == Constants::Scenes::Lobby && !TransitionCoverShown(); }, "the lobby"))
            return false;

        // A first combat: the HUD, the leave panel, a victory and the open-now offer.
        if (!Tap("PlayButton") || !Until([] { return Mode() && Mode()->IsFighting(); }, "the fight")) return false;
        Seconds(4);
        if (!Shot("hud") || !Tap("LeaveButton")) return false;
        Seconds(0.6);
        if (!Shot("leave") || !Tap("StayButton")) return false;
        Seconds(0.5);
        // Side 1 is the enemy's, so this gives the victory; the second combat kills side 0 for the
        // defeat.
        KillPilot(1);
        if (!Until([] { return End() && End()->IsAtButtonStage(); }, "the result's button stage")) return false;
        Seconds(0.35);
        if (!Shot("victory")) return false;
        if (!Until([] { return End()->OfferPanel() && !End()->OfferPanel()->IsShowing(); }, "the offer")) return false;
        Seconds(2.5);  // its negative button has grown in
        if (!Shot("offer") || !Tap("OfferCancelButton") || !Tap("OKButton")) return false;
        if (!Until([] { return Scene() == Constants::Scenes::Lobby && !TransitionCoverShown(); }, "the lobby again"))
            return false;

        // The last combat of a cycle with every slot full: a defeat, the roulette, the
        // offer with the slots full, and the box lost.
        auto* user = CGame::I()->MyUser.Get();
        auto* boxes = CGame::I()->LBCtr.Get();
        // Passes the difference to 2, so the count ends at 2 whatever it was: with one combat
        // recorded the change is 1.
        user->UpdateStats(Constants::UserStats::TotalCombats,
                          2 - user->UserStats->Get_INT(Constants::UserStats::TotalCombats));
        // A negative answer means the box was not added; without the break the loop would spin
        // forever on a slot that stays free.
        while (boxes->FreeSlotIndex() >= 0)
            if (boxes->AddBox("COMMON") < 0) break;
        if (!Tap("PlayButton") || !Until([] { return Mode() && Mode()->IsFighting(); }, "the second fight"))
            return false;
        Seconds(1);
        KillPilot(0);
        if (!Until([] { return End() && End()->gameObject()->ActiveInHierarchy(); }, "the result")) return false;
        Seconds(1.2);
        if (!Shot("defeat")) return false;
        if (!Until([] { return Roulette() != nullptr; }, "the roulette")) return false;
        Seconds(2.5);  // the decline button has grown in
        if (!Shot("roulette") || !Tap("RouletteStopButton")) return false;
        if (!Until([] { return End()->OfferPanel() && !End()->OfferPanel()->IsShowing(); }, "the full-slots offer"))
            return false;
        Seconds(2.5);
        if (!Shot("offer-full") || !Tap("OfferLoseButton")) return false;
        Seconds(2.5);  // the wasted effect has run
        return Shot("lost");
    }

private:
    static std::string Scene() { return Engine::SceneManager::GetActiveScene().name; }
    // Looked up again on every call, because the waits also run while no combat exists; the answer
    // is null then, and End and Roulette pass that null on.
    static CombatGameMode* Mode() { return CombatGameMode::Exist() ? CombatGameMode::I() : nullptr; }
    static UICombatEnd* End() { return Mode() && Mode()->UI ? Mode()->UI->CEnd.Get() : nullptr; }
    static UIRewardRoulette* Roulette() {
        auto* rr = Mode() && Mode()->UI ? Mode()->UI->RRoulette.Get() : nullptr;
        // A roulette that exists but is inactive counts as absent, so a wait on it ends when it is
        // active in the scene.
        return rr && rr->gameObject()->ActiveInHierarchy() ? rr : nullptr;
    }

    // The tour's time moves only here. Both answers come before the step, so a terms panel or
    // notice that opens midway doesn't stay in the way of the taps.
    void Frame() {
        AcceptOpenTermsPanel();
        AnswerOpenNotice();
        app_.Step(app_.Options().headlessStep);
    }
    // Counts game time in whole frames, rounded down: 0.5 s at a step of 0.2 s runs 2 frames.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / app_.Options().headlessStep); i < n; ++i) Frame();
    }
    // Tests before it steps, so a condition that already holds costs no frame. Gives up after 7200
    // frames, which is 120 s of game time at 60 frames a second; the last test covers the state
    // the final frame left.
    bool Until(const std::function<bool()>& pred, const char* what) {
        for (int i = 0; i < 60 * 120; ++i) {
            if (pred()) return true;
            Frame();
        }
        if (pred()) return true;
        std::fprintf(stderr, "kordan: screen tour stopped: %s never came\n", what);
        return false;
    }
    bool Tap(const char* name) {
        Engine::Ref<Engine::GameObject> control;
        if (!Until(
                [&] {
                    // Searched for anew on each try, as the control may not exist until a later
                    // frame.
                    control = Engine::GameObject::Find(name);
                    return Reachable(control.Get());
                },
                name))
            return false;
        const Engine::Vec2 at = control->GetComponent<Engine::RectTransform>()->ScreenCenter();
        // Press and release get a frame each, so the interface handles the pointer going down
        // before it comes up. Both use the position read before the press, even if the control
        // moves in between.
        Engine::Input::Push({0, Engine::PointerAction::Down, at});
        Frame();
        Engine::Input::Push({0, Engine::PointerAction::Up, at});
        Frame();
        return true;
    }
    // Ends a fight through the pilot's health, so the game reaches its result screen by its own
    // path. Does nothing when the car, pilot or health is absent; the wait that follows in Play
    // then reports the failure.
    static void KillPilot(int side) {
        auto* mode = Mode();
        auto* car = mode && mode->CState ? mode->CState->GetCar(side) : nullptr;
        if (!car || !car->PILOT_TRANSFORM) return;
        if (auto* health = car->PILOT_TRANSFORM->GetComponent<Health>()) health->DeltaHealth(-1000000);
    }
    bool Shot(const char* name) {
        const std::string file = fmt::format("{}/{}.png", dir_, name);
        if (Engine::Screen::SaveScreenshot(file)) return true;
        std::fprintf(stderr, "kordan: screen tour: could not write %s\n", file.c_str());
        return false;
    }

    // Held by reference: the application must outlive the tour.
    Engine::Application& app_;
    std::string dir_;
};

}  // namespace

int RunScreenTour(Engine::Application& App, const std::string& Dir, int Width, int Height) {
    // Width and Height matter only when there is no render target yet; an existing one keeps its
    // size.
    if (!Engine::Screen::HasTarget() && !Engine::Screen::InitHeadless(Width, Height)) return 1;
    return Tour(App, Dir).Play() ? 0 : 1;
}

}  // namespace Kordan::Content
