/*
 * Runs one star through a chain of tweens: SetDistort waits and scatters it, SetStarPath flies it
 * to the destination, and OnStarLanded punches the destination, plays the sound and gives the star
 * back. Each stage starts from the completion of the one before.
 */
#include "ui/UIResVFX.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "services/Audio.h"
#include "services/PoolExtensionMethods.h"
#include "ui/UIResVFXBunch.h"

namespace Kordan {

void UIResVFX::SetDistort(int Index, Engine::GameObject* Destination, UIResVFXBunch* NewBunch) {
    Idx = Index;
    Bunch = Engine::Ref<UIResVFXBunch>(NewBunch);
    Engine::GameObject* go = gameObject();
    Engine::Ref<Engine::GameObject> destination(Destination);
    go->SetActive(false);
    // Staggers the burst: with a step of 0.08 s, star 3 appears after 0.24 s.
    const float delay = SmallDelay * static_cast<float>(Index);
    // Based on the current local position, so the caller must place and scale the star before
    // SetDistort.
    const Engine::Vec2 target =
        go->Local().position + Engine::Vec2{Engine::Random::Range(-DistortRange.x, DistortRange.x),
                                            Engine::Random::Range(-DistortRange.y, DistortRange.y)};
    const float grown = go->Local().scale.x * 1.5f;
    Engine::Ref<Engine::GameObject> self(go);
    Engine::Tween::Delay(delay, [this, self, target, grown, destination] {
        // The delayed callbacks test self before they touch any member, since the star may be gone
        // by then.
        if (!self) return;
        self->SetActive(true);
        Engine::Tween::LocalMove(self.Get(), target, 0.35f).SetEase(Engine::Ease::OutSine);
        // The path starts when this tween ends. The move above also takes 0.35 s; if it ran
        // longer, it would overlap the path.
        Engine::Tween::Scale(self.Get(), grown, DistortDuration)
            .SetEase(Engine::Ease::OutCirc)
            .OnComplete([this, self, destination] {
                if (self) SetStarPath(destination.Get());
            });
    });
}

void UIResVFX::SetStarPath(Engine::GameObject* Destination) {
    Engine::GameObject* go = gameObject();
    // A destination that vanished during the scatter ends the flight at once, without a punch.
    if (!Destination) {
        OnStarLanded(nullptr);
        return;
    }
    const Engine::Vec2 from = go->Position(), to = Destination->Position();
    // The curve bends through a shifted midpoint: from (0, 0) to (4, 2) it passes (1, 3).
    const Engine::Vec2 middle = (from + to) * 0.5f + MiddlePointOffset;
    Engine::Ref<Engine::GameObject> self(go), destination(Destination);
    Engine::Tween::Path(go, {from, middle, to}, PathDuration, Engine::PathType::CatmullRom, 10)
        .SetEase(Engine::Ease::Linear);
    // Landing hangs on the scale tween, which shares PathDuration with the path.
    Engine::Tween::Scale(go, EndScale, PathDuration).OnComplete([this, self, destination] {
        if (self) OnStarLanded(destination.Get());
    });
}

void UIResVFX::OnStarLanded(Engine::GameObject* Destination) {
    if (Destination) DoPunchScale(Destination);
    if (!AudioSound.empty())
        if (auto* audio = Plumora::Audio::Get()) audio->PlaySound(AudioSound, -1);
    UIResVFXBunch* bunch = Bunch.Get();
    // Cleared before the star is given back, so a reused star does not carry an old burst.
    Bunch = {};
    Plumora::ExtensionMethods::CustomDestroy(gameObject());
    if (bunch) Plumora::ExtensionMethods::CustomDestroy(bunch->gameObject());
}

void UIResVFX::DoPunchScale(Engine::GameObject* StarParent) {
    if (!StarParent) return;
    // Stars can land in quick succession. Ending the running punch and resetting to 1 keeps the
    // scale from drifting, so the destination's normal scale has to be 1.
    Engine::Tween::Kill(StarParent);
    StarParent->SetLocalScale({1, 1});
    Engine::Tween::PunchScale(StarParent, {0.1f, 0.1f}, 0.1f, 10, 1);
}

}  // namespace Kordan
