/*
 * The first tap sets bPlaying, which is not cleared here, and without a loader the combat loads at
 * once.
 */
#include "garage/LobbyPlayAction.h"

#include "core/Constants.h"
#include "engine/core/Runtime.h"
#include "ui/UILoaderBetween.h"

namespace Kordan {

void LobbyPlayAction::Play() {
    if (bPlaying) return;
    bPlaying = true;
    auto load = [] { Engine::SceneManager::LoadScene(Constants::Scenes::Combat); };
    if (Loader)
        Loader->Show(load, false);
    else
        load();
}

}  // namespace Kordan
