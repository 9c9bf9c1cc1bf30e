// EnvironmentSideBorder: one side border of the arena. While moving it travels at MoveSpeed
// (units per second of game time); its spikes slide out to SpikesEnableDisableXPos.x (local
// X) and back in to .y over SpikesShowHideDuration, hidden (inactive) once back in. What
// touching the border or its spikes does is up to the scene (the spikes carry a damage
// dealer); the border itself never collides with its own spikes. A border with a MaxTravel
// stops once it has come that far from where it stood when it first moved, so that two
// borders closing in meet and hold instead of passing through each other.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Kordan {

class EnvironmentSideBorder : public Engine::Component {
public:
    Engine::Ref<Engine::Collider2D> SideCollider;
    Engine::Ref<Engine::Collider2D> Spikes;
    Engine::Vec2 SpikesEnableDisableXPos;  // x: local X when out, y: when hidden
    float SpikesShowHideDuration = 1;
    Engine::Vec2 MoveSpeed;
    bool bMoving = false;
    float MaxTravel = 0;  // metres; 0 = no limit

    void ToggleMovement(bool bMove) { bMoving = bMove; }
    void ToggleSpikes(bool bOn);

    void Awake() override;
    void Update() override;

private:
    bool bStarted = false;
    Engine::Vec2 StartPos;
};

}  // namespace Kordan
