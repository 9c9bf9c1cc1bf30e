// The headless autoplay: plays rounds of the game the way a player's taps would — the lobby's
// play button, the combat on autopilot, the result screen's OK — and reports each combat and
// a summary. Taps go in through Engine::Input at the controls' screen positions, so a control
// that is hidden or covered stalls the round just as it would stop a player.
#pragma once
#include <cstdio>

namespace Engine {
class Application;
}

namespace Kordan::Content {

struct AutoplayOptions {
    int Rounds = 1;
    // Game seconds a round may take before the run gives up (a combat that never ends).
    double MaxRoundSeconds = 900;
    std::FILE* Out = stdout;
};

// From start-up (the "Loading" scene, or "Combat" on its own, already requested) plays the
// rounds and prints
//   combat 3: win in 41.2 s vs EasyCar2, parts left 12/0
// per combat and then "summary: ...". Returns the process exit code: 0 when every round
// was played, 1 when one stalled (the reason goes to stderr).
int RunAutoplay(Engine::Application& App, const AutoplayOptions& Options);

}  // namespace Kordan::Content
