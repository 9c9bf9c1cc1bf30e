/*
 * Visits each unordered pair once, since j starts after i: three colliders give 0-1, 0-2 and 1-2.
 */
#include "vehicle/IgnoreCollisions2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Plumora {

void IgnoreCollisions2D::Awake() {
    for (std::size_t i = 0; i < IgnoreUs.size(); ++i)
        for (std::size_t j = i + 1; j < IgnoreUs.size(); ++j)
            Engine::Physics2D::IgnoreCollision(IgnoreUs[i].Get(), IgnoreUs[j].Get(), true);
}

}  // namespace Plumora
