// The lobby's play action: the transition screen covers the lobby, then the combat loads.
// A second tap while it covers changes nothing.
#pragma once
#include "engine/core/Object.h"

namespace Plumora {
class UILoaderBetween;
}

namespace Kordan {

class LobbyPlayAction : public Engine::Component {
public:
    Engine::Ref<Plumora::UILoaderBetween> Loader;
    void Play();

private:
    bool bPlaying = false;
};

}  // namespace Kordan
