// The standard pop-up look, for every PopupPanel of the game: a full-screen dimming layer
// that catches every tap behind the window, the window (a nine-slice panel) in the middle,
// its contents under one canvas group, a localised title along its top and a close button
// (a cross) in its top right corner. Also the game's localised buttons and a ready-made
// message pop-up (title, text, OK).
//
// Everything is built under an inactive root, so the panel wakes wired when it first shows.
// Labels are authored with their text ids and carry LocaleText.
#pragma once
#include <string>

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "ui/PopupPanel.h"

namespace Kordan::Content {

struct PopupLook {
    Engine::GameObject* Root = nullptr;       // full screen, inactive; the panel goes here
    Engine::Image* Background = nullptr;      // the dimming layer
    Engine::RectTransform* Window = nullptr;  // punched in, shrunk out
    Engine::CanvasGroup* Contents = nullptr;  // everything inside the window
    Engine::Text* Title = nullptr;
    Engine::Button* CloseButton = nullptr;
};

enum class ButtonLook { Green, Blue, Red, Yellow, Grey };

// The look alone, as the last child of parent (a canvas or an object under one).
PopupLook BuildPopupLook(Engine::GameObject* parent, const char* name, const std::string& titleSid,
                         Engine::Vec2 windowSize);

// The look with a P (a PopupPanel) wired to it.
template <class P>
P* BuildPopup(Engine::GameObject* parent, const char* name, const std::string& titleSid, Engine::Vec2 windowSize) {
    PopupLook look = BuildPopupLook(parent, name, titleSid, windowSize);
    auto* panel = look.Root->AddComponent<P>();
    panel->Background = look.Background;
    panel->ScalableRect = look.Window;
    panel->InnerCGroup = look.Contents;
    panel->CloseButton = look.CloseButton;
    return panel;
}

// A button of the given look with a localised label, placed at pos from the centre of parent.
Engine::Button* LocalisedButton(Engine::GameObject* parent, const char* name, const std::string& sid, Engine::Vec2 pos,
                                Engine::Vec2 size, ButtonLook look = ButtonLook::Green);

// A pop-up telling one thing: a title, a text and an OK button that closes it. Not deleted
// on close unless told, so it can be shown again.
Plumora::PopupPanel* BuildMessagePopup(Engine::GameObject* parent, const std::string& titleSid,
                                       const std::string& textSid, bool bDeleteOnClose = false);

}  // namespace Kordan::Content
