// The roulette progress bar shared by the lobby and the combat result: a track, its fill and
// one box dot per combat of the reward cycle.
#pragma once
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}
namespace Plumora {
class UIProgressSlider;
}

namespace Kordan::Content {
// The bar, 760 × 26, placed at pos from the parent's anchor point; callers add its title.
Plumora::UIProgressSlider* BuildProgressBar(Engine::GameObject* parent, Engine::Vec2 anchor, Engine::Vec2 pos);
}  // namespace Kordan::Content
