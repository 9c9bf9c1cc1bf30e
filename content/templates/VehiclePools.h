// The pools the vehicle code draws from: the hit effect "VFX_Hit", the part death effect, the
// spark of a spent shot and the projectiles of the guns. A combat scene (and the showcase)
// sets them up on its TheObjectPool.
#pragma once
#include <string>
#include <vector>

#include "services/TheObjectPool.h"

namespace Kordan::Content {

// Template addresses of the pooled objects; each pool's tag is its template's name.
const std::vector<std::string>& VehiclePoolAddresses();
// The pool records (tags, templates, sizes, policies) for a TheObjectPool.
std::vector<Plumora::TheObjectPool::Pool> VehiclePools();
// A scene's pool manager with the vehicle pools, active; nullptr when one exists already
// (its pools are then left as they are).
Plumora::TheObjectPool* CreateVehiclePool();

}  // namespace Kordan::Content
