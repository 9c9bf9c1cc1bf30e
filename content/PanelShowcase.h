// The lobby's panels staged for pictures and layout checks (`kordan --open-panel NAME`): once
// the lobby is up, the loot box row holds one slot in each state (a ready supply box, an
// opening box, a waiting box, an empty slot) and the named panel is opened over it: "row"
// (none), "info" (the opening box's information panel), "reward" (the reward panel with
// seven items) or "settings". The run plays on a profile in memory, so no save is touched,
// and on a wall clock of its own that the staging moves on to make the supply box ready.
#pragma once
#include <string>

namespace Kordan::Content {

// Whether NAME is one of the panels above.
bool IsShowcasePanel(const std::string& Name);
// Arms the staging for this run; an empty name disarms it.
void SetPanelShowcase(const std::string& Name);
// Called once a frame by the main loop: stages the lobby when it is ready. True once done.
bool StepPanelShowcase();

}  // namespace Kordan::Content
