// SpringBetweenVisual: the visible coil of a spring, a line from P1 to P2 redrawn every frame.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class SpringBetweenVisual : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> LRenderer;
    Engine::Ref<Engine::GameObject> P1;
    Engine::Ref<Engine::GameObject> P2;

    void Update() override;
};

}  // namespace Kordan
