/*
 * Copies both end positions into the line's first two points, after growing a shorter line to hold
 * them.
 */
#include "vehicle/SpringBetweenVisual.h"
#include "engine/render/LineRenderer.h"

namespace Kordan {

void SpringBetweenVisual::Update() {
    auto* line = LRenderer.Get();
    if (!line || !P1 || !P2) return;
    if (line->PositionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, P1->Position());
    line->SetPosition(1, P2->Position());
}

}  // namespace Kordan
