/*
 * Moves one side border across the arena while bMoving is set, and slides its spikes out or back
 * in. Movement is worked out frame by frame in Update, while the spikes are left to a tween.
 */
#include "combat/EnvironmentSideBorder.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"

namespace Kordan {

void EnvironmentSideBorder::Awake() {
    // The spikes slide past their own border, so the two colliders are told to ignore each other.
    if (SideCollider && Spikes) Engine::Physics2D::IgnoreCollision(SideCollider.Get(), Spikes.Get());
}

void EnvironmentSideBorder::Update() {
    if (!bMoving || MoveSpeed == Engine::Vec2()) return;
    auto* go = gameObject();
    // The start is taken on the first frame that moves, so MaxTravel is measured from where the
    // border stands then.
    if (!bStarted) {
        bStarted = true;
        StartPos = go->Position();
    }
    Engine::Vec2 next = go->Position() + MoveSpeed * Engine::Time::DeltaTime();
    if (MaxTravel > 0) {
        const Engine::Vec2 travel = next - StartPos;
        // With MaxTravel 3, a step that would reach 3.2 is cut back to exactly 3 in the same
        // direction; 0 means no limit.
        if (travel.Length() > MaxTravel) next = StartPos + travel.Normalized() * MaxTravel;
    }
    go->SetPosition(next);
}

void EnvironmentSideBorder::ToggleSpikes(bool bOn) {
    auto* spikes = Spikes.Get();
    if (!spikes) return;
    auto* obj = spikes->gameObject();
    // A slide still running the other way must not hide the spikes after this one.
    Engine::Tween::Kill(obj);
    // Both components of SpikesEnableDisableXPos are local x positions: x with the spikes out, y
    // with them in. Hiding waits for the slide to end, or they would vanish at once.
    if (bOn) {
        obj->SetActive(true);
        Engine::Tween::LocalMoveX(obj, SpikesEnableDisableXPos.x, SpikesShowHideDuration);
    } else {
        Engine::Ref<Engine::GameObject> target(obj);
        Engine::Tween::LocalMoveX(obj, SpikesEnableDisableXPos.y, SpikesShowHideDuration).OnComplete([target] {
            if (auto* g = target.Get()) g->SetActive(false);
        });
    }
}

}  // namespace Kordan
