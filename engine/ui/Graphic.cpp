/*
 * Defaults shared by drawn components: the owning canvas is the nearest one from the object
 * upwards, or nullptr, and a hit is tested against the local rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() { return RectTransform::Of(gameObject()); }
void Graphic::Awake() { RectTransform::Of(gameObject()); }

Canvas* Graphic::OwnerCanvas() const {
    for (GameObject* g = gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Graphic::HitLocal(Vec2 local) { return rectTransform()->LocalRect().Contains(local); }

}  // namespace Engine
