// SparePartForce: a part that pushes with a constant force relative to its body
// (CForce2D, set in the template pointing in the pushing direction). The force acts
// whenever the part's body is simulated.
#pragma once
#include "engine/physics/ConstantForce2D.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

class SparePartForce : public SparePartBase {
public:
    Engine::Ref<Engine::ConstantForce2D> CForce2D;
    // The template direction times the force stat, X turned round on a mirrored part.
    Engine::Vec2 BaseForce;

    void BeginPlay() override;
    // The relative force becomes BaseForce x MF.
    void DirectionMF(float MF);
};

}  // namespace Kordan
