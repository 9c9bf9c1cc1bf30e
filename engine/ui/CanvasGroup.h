// CanvasGroup: fades, disables and unblocks everything below its object. alpha multiplies
// into the groups above unless ignoreParentGroups; interactable off stops every button and
// slider below from reacting; blocksRaycasts off lets pointers pass through to what lies
// behind.
#pragma once
#include "engine/core/Object.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups above object (itself included) let its controls react.
    static bool AllowsInteraction(const GameObject* object);
    // Alpha of every group above object (itself included).
    static float EffectiveAlpha(const GameObject* object);
};

// Mask: clips what lies below its object to its rectangle, in drawing and raycasts.
class Mask : public Component {};

}  // namespace Engine
