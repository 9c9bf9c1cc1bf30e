// UIResVFXBunch: a burst of item stars flying into a widget, a pooled copy. Init takes pooled
// stars (one per unit of the item, at most MaxStars) and starts them; the last star to land
// returns the burst.
#pragma once
#include "core/Item.h"
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Kordan {

class UIResVFXBunch : public Engine::Component {
public:
    static constexpr int MaxStars = 12;
    static constexpr int StarsWithoutItem = 10;

    // Without an item: the soft currency's picture and StarsWithoutItem stars. An amount of 0
    // or less makes no burst. Answers the number of stars started.
    int Init(const Plumora::Item* Item, Engine::GameObject* Destination, Engine::Vec2 StartPosLocal, float Scale);

    // Takes a burst from its pool under parent and starts it; nullptr without a pool.
    static UIResVFXBunch* Burst(Engine::GameObject* parent, const Plumora::Item* Item, Engine::GameObject* Destination,
                                Engine::Vec2 StartPosLocal, float Scale = 1.f);
};

}  // namespace Kordan
