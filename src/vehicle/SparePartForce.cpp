/*
 * Turns the template's push direction into a force of the record's strength, which DirectionMF
 * then scales.
 */
#include "vehicle/SparePartForce.h"

namespace Kordan {

void SparePartForce::BeginPlay() {
    if (auto* cf = CForce2D.Get()) {
        float f = MyPart ? static_cast<float>(MyPart->GetForce()) : 0.f;
        Engine::Vec2 d = cf->RelativeForce();
        // A direction of (3, 4) becomes (0.6, 0.8); one close to zero counts as no direction,
        // which avoids dividing by zero.
        d = d.Length() <= 1e-5f ? Engine::Vec2{} : d / d.Length();
        float s = gameObject()->LossyScale().x >= 0 ? 1.f : -1.f;
        BaseForce = {s * d.x * f, d.y * f};
        cf->SetRelativeForce(BaseForce);
    }
    SparePartBase::BeginPlay();
}

void SparePartForce::DirectionMF(float MF) {
    // Scales from BaseForce, not from the current force, so repeated calls do not compound.
    if (auto* cf = CForce2D.Get()) cf->SetRelativeForce(BaseForce * MF);
}

}  // namespace Kordan
