// The screen tour: one scripted visit of the combat's screens on a fresh memory profile,
// pressed through by taps as a player would, each written as a PNG for the documentation
// and for checking by eye that no text is cut: the HUD mid-fight, the leave panel, a
// victory, the offer to open the box now, a defeat on the last combat of a cycle, the
// roulette, the offer with every slot full and the box lost for want of a slot.
#pragma once
#include <cstdio>
#include <string>

namespace Engine {
class Application;
}

namespace Kordan::Content {

// Plays the tour in the run's language (the session must be started on a memory store) and
// writes Dir/hud.png, leave.png, victory.png, offer.png, defeat.png, roulette.png,
// offer-full.png and lost.png at Width x Height. Returns 0 when every picture was written,
// 1 otherwise (the reason on stderr).
int RunScreenTour(Engine::Application& App, const std::string& Dir, int Width = 1280, int Height = 720);

}  // namespace Kordan::Content
