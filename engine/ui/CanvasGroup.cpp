#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace Engine {

// Asked for every control on every frame: one list for the whole walk, which allocates only
// where a group is met.
bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    std::vector<CanvasGroup*> groups;
    for (const GameObject* g = object; g; g = g->Parent()) {
        groups.clear();
        g->GetComponents(groups);
        for (auto* cg : groups) {
            if (!cg->Enabled()) continue;
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1;
    std::vector<CanvasGroup*> groups;
    for (const GameObject* g = object; g; g = g->Parent()) {
        groups.clear();
        g->GetComponents(groups);
        for (auto* cg : groups) {
            if (!cg->Enabled()) continue;
            a *= cg->alpha;
            if (cg->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace Engine
