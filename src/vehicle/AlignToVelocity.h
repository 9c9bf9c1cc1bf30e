// AlignToVelocity: turns its object (a projectile's picture) to point where Body flies, so a
// shot fired backwards from the mirrored car points backwards too. The body keeps its own
// rotation; only the picture turns.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class AlignToVelocity : public Engine::Component {
public:
    Engine::Ref<Engine::Rigidbody2D> Body;
    // Below this speed (m/s) the picture keeps its last direction.
    float MinSpeed = 0.2f;

    void LateUpdate() override;
};

}  // namespace Kordan
