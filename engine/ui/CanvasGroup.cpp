#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->Parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1;
    for (const GameObject* g = object; g; g = g->Parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            a *= cg->alpha;
            if (cg->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace Engine
