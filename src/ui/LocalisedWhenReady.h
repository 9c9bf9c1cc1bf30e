// Labels of the loading screen exist before the language tables do, so they fill in their
// text once the tables are ready instead of localising at their start.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Text;
}

namespace Kordan {

class LocalisedWhenReady : public Engine::Component {
public:
    std::string Sid;
    Engine::Ref<Engine::Text> Label;
    void Update() override;
};

}  // namespace Kordan
