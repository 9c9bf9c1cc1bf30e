// SparePartRangeWeapon: a gun. Its SpawnProjectiles (on the part's own object) fires while
// the part is simulated; each switch-on waits the initial delay again.
#pragma once
#include "vehicle/SparePartBase.h"
#include "vehicle/SpawnProjectiles.h"

namespace Kordan {

class SparePartRangeWeapon : public SparePartBase {
public:
    // Looked up on the part's object on first use.
    Engine::Ref<SpawnProjectiles> SPComp;

    void ToggleSimulation(bool bOn) override;
};

}  // namespace Kordan
