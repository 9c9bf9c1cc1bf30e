// The headless autoplay: plays rounds of the game the way a player's taps would — the lobby's
// loot box slots (ready boxes opened, a waiting box started), the play button, the combat on
// autopilot, the result screen's OK — and reports each combat and a summary. Taps go in through Engine::Input at the
// controls' screen positions, so a control that is hidden or covered stalls the round just as it would stop a player.
#pragma once
#include <cstdio>
#include <string>

namespace Engine {
class Application;
class GameObject;
}  // namespace Engine

namespace Kordan::Content {

struct AutoplayOptions {
    int Rounds = 1;
    // Game seconds a round may take before the run gives up (a combat that never ends).
    double MaxRoundSeconds = 900;
    // Wall-clock minutes that pass between two rounds (the player away), so longer box
    // timers run out; the stepped clock moves the calendar only by the frames otherwise.
    double MinutesBetweenRounds = 0;
    // On a roulette: stop it for a video (true) or decline it; on the box offer: open the box
    // now for a video (true) or pass.
    bool bStopRoulette = true;
    bool bWatchOffer = false;
    std::FILE* Out = stdout;
    // When set, the lobby after the last round is written there as a PNG.
    std::string Screenshot;
};

// From start-up (the "Loading" scene, or "Combat" on its own, already requested) plays the
// rounds and prints
//   opened COMMON box from slot 1: 2 parts
// per box opened at the start of a round,
//   combat 3: win in 41.2 s vs EasyCar2, parts left 12/0, reward COMMON box in slot 2
// per combat (", reward RARE box lost: no free slot" when the row was full; ", roulette paid
// EPIC" or ", roulette declined: no reward" on a roulette combat; ", box opened now: 3 parts"
// when the offer was taken for a video),
//   garage: WEAPON_2 on at 5,3: car 9 parts
// per weapon or armour part won and dragged onto the car in the garage before the next
// combat ("garage: ARMOR_1 left in the inventory: it links nowhere" when no free cell next
// to the car links it), and then "summary: ..." with the combats, the car's final part count and the
// boxes won, lost, opened and the parts gained.
// The run's calendar is its own (it starts at the real time and moves with the frames and
// the minutes between rounds); the real one is back when it returns. Returns the process exit code: 0 when every round
// was played, 1 when one stalled (the reason goes to stderr).
int RunAutoplay(Engine::Application& App, const AutoplayOptions& Options);

// Whether a tap at the control's centre would reach it: shown, and nothing covers it.
bool Reachable(Engine::GameObject* control);

}  // namespace Kordan::Content
