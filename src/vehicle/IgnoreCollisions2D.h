// IgnoreCollisions2D: colliders of one template that must never touch each other; every pair
// of IgnoreUs is ignored when the component is created.
#pragma once
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Plumora {

class IgnoreCollisions2D : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Collider2D>> IgnoreUs;

    void Awake() override;
};

}  // namespace Plumora
