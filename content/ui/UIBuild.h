// Small building blocks for screens made in code: stretched containers, labels, pictures and
// buttons on the 1920 x 1080 reference canvas.
#pragma once
#include <string>

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"

namespace Kordan::Content::UIBuild {

// A root screen canvas with its event system, sorted by order.
Engine::GameObject* ScreenCanvas(const char* name, int sortOrder = 0);
// A child filling its parent.
Engine::GameObject* Stretched(const char* name, Engine::GameObject* parent);
// A child anchored at anchor (0..1 of the parent), placed at pos with size.
Engine::GameObject* Placed(const char* name, Engine::GameObject* parent, Engine::Vec2 anchor, Engine::Vec2 pos,
                           Engine::Vec2 size);
Engine::Text* Label(Engine::GameObject* parent, const char* name, std::string text, int size, Engine::Color color,
                    Engine::Vec2 pos, Engine::Vec2 box, bool bold = true);
Engine::Image* Picture(Engine::GameObject* parent, const char* name, const std::string& address, Engine::Vec2 anchor,
                       Engine::Vec2 pos, Engine::Vec2 size);
// A solid-colour panel (no picture).
Engine::Image* Fill(Engine::GameObject* g, Engine::Color color, bool raycastTarget = true);
// Makes a label show the localised text of its id (the label's text until then).
Engine::Text* Localised(Engine::Text* label);
// A labelled button.
Engine::Button* TextButton(Engine::GameObject* parent, const char* name, std::string text, Engine::Vec2 anchor,
                           Engine::Vec2 pos, Engine::Vec2 size, Engine::Color color);

}  // namespace Kordan::Content::UIBuild
