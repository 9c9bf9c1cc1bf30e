// Pool-aware helpers on scene objects: hand out a pooled copy, switch a pooled copy on or
// off through its pool, and give an object back to its pool or destroy it when it has none.
// A missing object is a nullptr or an object already destroyed.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Plumora {

class PoolExtensionMethods {
public:
    // TheObjectPool::Get(PoolTag, Position, Rotation, true); GO is not used.
    static Engine::GameObject* PoolInstantiate(Engine::GameObject* GO, const std::string& PoolTag,
                                               Engine::Vec2 Position, float Rotation);
    static void PoolSetActive(Engine::GameObject* GO, bool bActive);
    // Back to its pool when it carries a PoolObject, else destroyed.
    static void PoolDestroy(Engine::GameObject* GO);
    // Destroys an object made by address.
    static void ADestroy(Engine::GameObject* GO);
};

namespace ExtensionMethods {
// The one destroy helper for scene objects that may come from a pool: a pooled copy (a pool
// marker with a pool number of at least 0 and a tag) goes back to its pool (PoolDestroy), any
// other object is destroyed (ADestroy), a missing one is ignored.
void CustomDestroy(Engine::GameObject* GO);
}  // namespace ExtensionMethods

}  // namespace Plumora
