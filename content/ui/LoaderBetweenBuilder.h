// The transition screen's scene objects (the look of UILoaderBetween): a full-screen
// workshop background that fades and blocks taps while it covers, the contents under one
// canvas group (the game's name and a spinning wheel in the normal look, a tip panel in
// the hint look), and the unused "waiting for players" text.
#pragma once
#include "engine/core/Object.h"
#include "ui/UILoaderBetween.h"

namespace Kordan::Content {

// Builds the screen as the last child of canvasParent (a canvas or an object under one).
// bStartCovering: the screen starts shown (active, opaque), as a scene that is revealed
// by Hide wants it; otherwise it starts hidden (inactive, transparent).
Plumora::UILoaderBetween* BuildLoaderBetween(Engine::GameObject* canvasParent, bool bStartCovering);

}  // namespace Kordan::Content
