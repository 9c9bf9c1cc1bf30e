// CanvasGroup: fades, disables and unblocks everything below its object. alpha multiplies
// into the groups above unless ignoreParentGroups; interactable off stops every button and
// slider below from reacting; blocksRaycasts off lets pointers pass through to what lies
// behind.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The enabled groups from object (itself included) up to the root, nearest first, into out.
    static void EnabledGroupsAbove(const GameObject* object, std::vector<const CanvasGroup*>& out);
    // Whether groups, as EnabledGroupsAbove gives them, let the object's controls react.
    static bool AllowInteraction(const std::vector<const CanvasGroup*>& groups);
    // Alpha of every group above object (itself included).
    static float EffectiveAlpha(const GameObject* object);
    // Every canvas group and mask in existence, in no order, so that the canvases can tell the
    // objects that hold one without reading every object's components.
    static const std::vector<const Component*>& GroupsAndMasks();
    // Counts every group or mask made or destroyed.
    static std::uint64_t GroupsAndMasksChanges();
};

// Mask: clips what lies below its object to its rectangle, in drawing and raycasts.
class Mask : public Component {
public:
    Mask();
    ~Mask() override;
};

}  // namespace Engine
