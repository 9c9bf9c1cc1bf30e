/*
 * Creates UI objects in code, in two layers. Stretched and Placed make an object and set its rect;
 * the label, picture and button helpers build on them and add the graphic. Those helpers return
 * the component instead of the object, so a caller can go on setting its fields.
 */
#include "content/ui/UIBuild.h"

#include "core/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Kordan::Content::UIBuild {
using namespace Engine;

GameObject* ScreenCanvas(const char* name, int sortOrder) {
    GameObject* g = UI::CreateObject(name);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortOrder;
    return g;
}

GameObject* Stretched(const char* name, GameObject* parent) {
    GameObject* g = UI::CreateObject(name, parent);
    RectTransform::Of(g)->Stretch();
    return g;
}

GameObject* Placed(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = UI::CreateObject(name, parent);
    // Both anchor corners are the same point, so size is the object's own size whatever the
    // parent's. The pivot in the middle makes pos the place of its centre.
    RectTransform::Of(g)->Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
    return g;
}

Text* Label(GameObject* parent, const char* name, std::string text, int size, Color color, Vec2 pos, Vec2 box,
            bool bold) {
    GameObject* g = Placed(name, parent, {0.5f, 0.5f}, pos, box);
    auto* t = g->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Image* Picture(GameObject* parent, const char* name, const std::string& address, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = Placed(name, parent, anchor, pos, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Load(address);
    img->raycastTarget = false;
    return img;
}

// Adds the image to an object that already exists, so the caller sets the rect first or later.
// With raycastTarget left on, the panel catches pointer events.
Image* Fill(GameObject* g, Color color, bool raycastTarget) {
    auto* img = g->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

// Returns the label it was given, so the call can wrap Label directly.
Text* Localised(Text* label) {
    label->gameObject()->AddComponent<Plumora::LocaleText>();
    return label;
}

Button* TextButton(GameObject* parent, const char* name, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
                   Color color) {
    GameObject* g = Placed(name, parent, anchor, pos, size);
    // The background takes the raycasts and the text below does not, so a press lands on the
    // object that carries the Button.
    auto* bg = Fill(g, color, true);
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = bg;
    GameObject* l = Stretched("Label", g);
    auto* t = l->AddComponent<Text>();
    t->text = std::move(text);
    // The font follows the button's height and the cast drops the fraction: 130 high gives 58.5,
    // so 58.
    t->fontSize = static_cast<int>(size.y * 0.45f);
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return b;
}

}  // namespace Kordan::Content::UIBuild
