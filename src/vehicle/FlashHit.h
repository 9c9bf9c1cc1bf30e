// FlashHit: a short flash of a part's sprites when it is hit. The flash colours every sprite
// renderer of the object's hierarchy with FlashColor for FlashDuration seconds and then
// white again; a hit during a flash neither restarts nor prolongs it. Sprite colours are
// white outside flashes (the car's tint lives in the materials, so a flash never disturbs it).
#pragma once
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Kordan {

class FlashHit : public Engine::Component {
public:
    float FlashDuration = 0.1f;
    // The length of one flash, taken from FlashDuration when the component is created.
    float FlashDelay = 0;
    Engine::Color FlashColor{1, 0.25f, 0.25f, 1};
    // Every sprite renderer of the hierarchy, one per object, parents first.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> RenderersToFlash;
    Engine::RoutineHandle FlashCoroutineHandle;

    // Starts a flash unless one is running.
    void Flash();
    Engine::Routine FlashCoroutine();
    bool IsFlashing() const { return FlashCoroutineHandle.Running(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Paint(Engine::Color c);
    void Collect(Engine::GameObject* node);
};

}  // namespace Kordan
