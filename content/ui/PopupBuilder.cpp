/*
 * Builds the shared pop-up look and the buttons used across the lobby screens. BuildPopupLook
 * returns the parts of an inactive tree, BuildPopup adds the panel component to its root and wires
 * it, and callers such as BuildMessagePopup then fill the contents. The window and button pictures
 * are nine-sliced, so both BuildPopupLook and LocalisedButton call MapArt before they load any of
 * them.
 */
#include "content/ui/PopupBuilder.h"

#include "content/ui/UIBuild.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Kordan::Content {
namespace {
using namespace Engine;
using namespace UIBuild;

constexpr const char* kWindow = "art/ui/Panel.svg";
const Color kTitle{1.f, 0.604f, 0.18f, 1};
const Color kDim{0.02f, 0.03f, 0.06f, 1};  // faded to the pop-up's background alpha

// Green leaves the switch and shares the last return, which also catches a value outside the enum.
const char* ButtonArt(ButtonLook look) {
    switch (look) {
        case ButtonLook::Blue:
            return "art/ui/Button_Blue.svg";
        case ButtonLook::Red:
            return "art/ui/Button_Red.svg";
        case ButtonLook::Yellow:
            return "art/ui/Button_Yellow.svg";
        case ButtonLook::Grey:
            return "art/ui/Button_Grey.svg";
        case ButtonLook::Green:
            break;
    }
    return "art/ui/Button_Green.svg";
}

void MapArt() {
    static bool mapped = false;
    if (mapped) return;
    mapped = true;
    SpriteImport window;
    window.borderLeft = window.borderRight = window.borderTop = window.borderBottom = 32;
    Sprites::Map(kWindow, kWindow, window);
    SpriteImport button;
    button.borderLeft = button.borderRight = button.borderTop = button.borderBottom = 24;
    // A new look must be added to this list as well as to ButtonArt, or its picture gets no
    // borders.
    for (auto look : {ButtonLook::Green, ButtonLook::Blue, ButtonLook::Red, ButtonLook::Yellow, ButtonLook::Grey})
        Sprites::Map(ButtonArt(look), ButtonArt(look), button);
}

// Relies on MapArt having run, since the borders come from the import settings.
Image* Sliced(GameObject* g, const char* address) {
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Load(address);
    img->type = Image::Type::Sliced;
    return img;
}

// A round red button with a white cross drawn from two bars.
Button* CloseCross(GameObject* window) {
    GameObject* g = UI::CreateObject("CloseButton", window);
    // Centred 20 in from the corner on both axes; with a half size of 55 the button sticks out 35
    // past the window.
    RectTransform::Of(g)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {110, 110});
    auto* bg = Sliced(g, ButtonArt(ButtonLook::Red));
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = bg;
    // Two bars turned by 45 degrees each way make the cross. They take no taps, so a tap on them
    // still reaches the button's picture.
    for (float turn : {45.f, -45.f}) {
        GameObject* bar = Placed("Bar", g, {0.5f, 0.5f}, {0, 4}, {62, 14});
        bar->SetLocalRotation(turn);
        Fill(bar, Color::White(), false);
    }
    return b;
}
}  // namespace

PopupLook BuildPopupLook(GameObject* parent, const char* name, const std::string& titleSid, Vec2 windowSize) {
    MapArt();
    PopupLook look;
    look.Root = Stretched(name, parent);
    look.Root->SetActive(false);

    // Made before the window, so it lies behind it.
    GameObject* dim = Stretched("Background", look.Root);
    look.Background = Fill(dim, kDim, true);  // taps behind the pop-up stop here

    GameObject* window = Placed("Window", look.Root, {0.5f, 0.5f}, {0, 0}, windowSize);
    // Taps on the window's empty areas stop here and do not reach the dimming layer.
    Sliced(window, kWindow)->raycastTarget = true;
    look.Window = RectTransform::Of(window);

    GameObject* contents = Stretched("Contents", window);
    look.Contents = contents->AddComponent<CanvasGroup>();
    // The width less 260 leaves 130 free on each side; the close button reaches only 75 in from
    // the corner.
    look.Title = Localised(
        Label(contents, "Title", titleSid, 72, kTitle, {0, windowSize.y / 2 - 90}, {windowSize.x - 260, 110}));
    look.Title->bestFit = true;
    look.Title->bestFitMinSize = 36;
    look.CloseButton = CloseCross(contents);
    return look;
}

Button* LocalisedButton(GameObject* parent, const char* name, const std::string& sid, Vec2 pos, Vec2 size,
                        ButtonLook look) {
    MapArt();
    GameObject* g = Placed(name, parent, {0.5f, 0.5f}, pos, size);
    auto* bg = Sliced(g, ButtonArt(look));
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = bg;
    GameObject* l = Stretched("Label", g);
    RectTransform::Of(l)->SetOffsets({24, 14}, {-24, -6});  // clear of the sides, off the lower lip
    auto* t = l->AddComponent<Text>();
    t->text = sid;
    // Follows the button's height, cut to a whole number: 130 gives 54, 90 gives 37. Best fit may
    // shrink it to 20.
    t->fontSize = static_cast<int>(size.y * 0.42f);
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->bestFit = true;
    t->bestFitMinSize = 20;
    // The picture behind is the button's target, so the text lets taps through.
    t->raycastTarget = false;
    Localised(t);
    return b;
}

Plumora::PopupPanel* BuildMessagePopup(GameObject* parent, const std::string& titleSid, const std::string& textSid,
                                       bool bDeleteOnClose) {
    const Vec2 size{1100, 640};
    auto* panel = BuildPopup<Plumora::PopupPanel>(parent, "MessagePopup", titleSid, size);
    panel->DeleteOnClose = bDeleteOnClose;
    GameObject* contents = panel->InnerCGroup->gameObject();
    // Spans y -110 to 150, which ends 35 above the OK button's top at -145.
    auto* text = Localised(Label(contents, "Text", textSid, 44, Color::White(), {0, 20}, {size.x - 160, 260}, false));
    text->bestFit = true;
    text->bestFitMinSize = 24;
    auto* ok = LocalisedButton(contents, "OK", "SID_OK", {0, -size.y / 2 + 110}, {420, 130});
    // The type is named because Close is a member of the base class Panel, while panel is a
    // PopupPanel.
    ok->onClick.Add<Plumora::Panel>(panel, &Plumora::Panel::Close);
    return panel;
}

}  // namespace Kordan::Content
