/*
 * Gathers the sprite renderers of the object's hierarchy once, then tints them and whitens them
 * again from a timed routine. FlashCoroutineHandle is the shared state: Flash refuses to start
 * while it runs, and the routine's end, OnDisable and OnDestroy each reset it.
 */
#include "vehicle/FlashHit.h"
#include "engine/render/SpriteRenderer.h"

namespace Kordan {

void FlashHit::Awake() {
    FlashDelay = FlashDuration;
    // Emptied first, so a repeated call would not list a renderer twice.
    RenderersToFlash.clear();
    Collect(gameObject());
}

void FlashHit::Collect(Engine::GameObject* node) {
    if (auto* sr = node->GetComponent<Engine::SpriteRenderer>()) RenderersToFlash.emplace_back(sr);
    for (auto* child : node->Children()) Collect(child);
}

void FlashHit::Flash() {
    if (FlashCoroutineHandle.Running() || !IsActiveAndEnabled()) return;
    FlashCoroutineHandle = StartRoutine(FlashCoroutine());
}

void FlashHit::Paint(Engine::Color c) {
    for (auto& r : RenderersToFlash)
        if (r) r->color = c;
}

Engine::Routine FlashHit::FlashCoroutine() {
    if (!RenderersToFlash.empty()) {
        Paint(FlashColor);
        co_await Engine::WaitSeconds(FlashDelay);
        Paint(Engine::Color::White());
    }
    FlashCoroutineHandle.Reset();
}

void FlashHit::OnDisable() {
    // A flash cut short by deactivation would leave the sprites coloured.
    if (FlashCoroutineHandle.Running()) {
        // The stopped routine never reaches its own whitening step, so it is done here.
        StopRoutine(FlashCoroutineHandle);
        Paint(Engine::Color::White());
    }
    FlashCoroutineHandle.Reset();
}

void FlashHit::OnDestroy() {
    StopRoutine(FlashCoroutineHandle);
    FlashCoroutineHandle.Reset();
}

}  // namespace Kordan
