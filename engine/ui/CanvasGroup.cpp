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

namespace {
// take(group) for every enabled group from object up, nearest first, until it answers false.
// Most objects on the way up hold no group: a typed lookup passes them by, and the list is
// built only where a group is met.
template <class Take>
void ForEachEnabledGroupAbove(const GameObject* object, Take&& take) {
    std::vector<CanvasGroup*> groups;
    for (const GameObject* g = object; g; g = g->Parent()) {
        if (!g->GetComponent<CanvasGroup>()) continue;
        groups.clear();
        g->GetComponents(groups);
        for (const CanvasGroup* cg : groups)
            if (cg->Enabled() && !take(cg)) return;
    }
}
}  // namespace

void CanvasGroup::EnabledGroupsAbove(const GameObject* object, std::vector<const CanvasGroup*>& out) {
    out.clear();
    ForEachEnabledGroupAbove(object, [&](const CanvasGroup* cg) {
        out.push_back(cg);
        return true;
    });
}

bool CanvasGroup::AllowInteraction(const std::vector<const CanvasGroup*>& groups) {
    for (const CanvasGroup* cg : groups) {
        if (!cg->interactable) return false;
        if (cg->ignoreParentGroups) return true;
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1;
    ForEachEnabledGroupAbove(object, [&](const CanvasGroup* cg) {
        a *= cg->alpha;
        return !cg->ignoreParentGroups;
    });
    return a;
}

}  // namespace Engine
