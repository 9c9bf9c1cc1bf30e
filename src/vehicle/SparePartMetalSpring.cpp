/*
 * Picks which of the spring's bodies a neighbour welds to, and recolours the coil along with the
 * part.
 */
#include "vehicle/SparePartMetalSpring.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace Kordan {

Engine::Rigidbody2D* SparePartMetalSpring::GetBodyToConnect(ESide SlotSide) {
    if (LeftTopRightBottomRBs.empty()) return SparePartBase::GetBodyToConnect(SlotSide);
    // The list is ordered by unrotated sides, so the slot's side is first turned back to the one
    // it had before rotation.
    ESide original = MyPart ? MyPart->GetOriginalSide(SlotSide) : SlotSide;
    bool indexed = original == ESide::TOP || original == ESide::RIGHT || original == ESide::BOTTOM;
    if (LeftTopRightBottomRBs.size() == 1 || !indexed) return LeftTopRightBottomRBs[0].Get();
    // Relies on the numeric values of ESide: a side numbered 2 takes entry 1. A list too short for
    // the side gives null.
    auto index = static_cast<std::size_t>(static_cast<int>(original) - 1);
    return index < LeftTopRightBottomRBs.size() ? LeftTopRightBottomRBs[index].Get() : nullptr;
}

void SparePartMetalSpring::SetColor(Engine::Color NewColor) {
    SparePartBase::SetColor(NewColor);
    if (auto* line = MyLineRenderer.Get()) line->GetMaterial().SetColor(Engine::Material::RecolorProperty, NewColor);
}

}  // namespace Kordan
