// UIPlayerNotices: tells the player what happened to the saved game (a damaged store, a save
// that failed, a record restored from its copy). It takes the notices the save code raised
// (Persistence::TakePlayerNotices) and shows the pop-up made for each, one at a time, over
// whatever the scene shows.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "ui/PopupPanel.h"

namespace Plumora {

class UIPlayerNotices : public Engine::Component {
public:
    // The pop-up of each notice, by its text id; set by the scene.
    std::map<std::string, Engine::Ref<PopupPanel>> Popups;

    void Update() override;
    // The notice whose pop-up is up (fully shown), or empty.
    std::string ShownNotice() const;
    // Closes the pop-up that is up, as its OK button does.
    void CloseShown();

private:
    std::vector<std::string> Waiting;
    std::string Current;
};

}  // namespace Plumora
