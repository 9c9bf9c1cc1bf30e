// garage/: the lobby and its garage. Until the constructor exists, the lobby is a plain
// screen: it uncovers itself on arrival and its play button starts a combat.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Text;
}
namespace Plumora {
class UILoaderBetween;
}

namespace Kordan {

// Uncovers the lobby on its first frame and fills in the player's profile line.
class LobbyArrival : public Engine::Component {
public:
    Engine::Ref<Plumora::UILoaderBetween> Loader;
    Engine::Ref<Engine::Text> Summary;
    std::function<std::string()> ProfileText;

    void Start() override;
};

}  // namespace Kordan
