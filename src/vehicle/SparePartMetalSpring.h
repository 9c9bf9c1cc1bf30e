// SparePartMetalSpring: a part with a different body on each side, joined by springy joints
// in its template; a neighbour welds to the body on its side of the spring. Its coil is a
// line (SpringBetweenVisual) that takes the car's colour too.
#pragma once
#include <vector>

#include "engine/EngineFwd.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

class SparePartMetalSpring : public SparePartBase {
public:
    // The bodies of the unrotated sides LEFT, TOP, RIGHT, BOTTOM, in that order; one entry
    // serves every side.
    std::vector<Engine::Ref<Engine::Rigidbody2D>> LeftTopRightBottomRBs;
    Engine::Ref<Engine::LineRenderer> MyLineRenderer;

    Engine::Rigidbody2D* GetBodyToConnect(ESide SlotSide) override;
    void SetColor(Engine::Color NewColor) override;
};

}  // namespace Kordan
