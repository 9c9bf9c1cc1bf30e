#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {
namespace {
std::vector<const Component*>& Registry() {
    static std::vector<const Component*> all;
    return all;
}
std::uint64_t g_changes = 0;
void Enrol(const Component* c) {
    Registry().push_back(c);
    ++g_changes;
}
void Leave(const Component* c) {
    std::erase(Registry(), c);
    ++g_changes;
}
}  // namespace

CanvasGroup::CanvasGroup() { Enrol(this); }
CanvasGroup::~CanvasGroup() { Leave(this); }
Mask::Mask() { Enrol(this); }
Mask::~Mask() { Leave(this); }
const std::vector<const Component*>& CanvasGroup::GroupsAndMasks() { return Registry(); }
std::uint64_t CanvasGroup::GroupsAndMasksChanges() { return g_changes; }

// Asked for every control on every frame: most objects on the way up hold no group, and a
// typed lookup passes them by; the list is built only where a group is met.
bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    std::vector<CanvasGroup*> groups;
    for (const GameObject* g = object; g; g = g->Parent()) {
        if (!g->GetComponent<CanvasGroup>()) continue;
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
        if (!g->GetComponent<CanvasGroup>()) continue;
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
