// UIResVFX: one star of a resource fly-in, a pooled copy. It scatters from where the burst
// starts, then flies along a curve into the destination, shrinking, and punches the
// destination when it lands. The burst's last star carries the burst and returns it to its
// pool after landing, so a burst lives exactly as long as its stars.
#pragma once
#include <string>

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Kordan {

class UIResVFXBunch;

class UIResVFX : public Engine::Component {
public:
    void SetDistort(int Index, Engine::GameObject* Destination, UIResVFXBunch* Bunch);
    void SetStarPath(Engine::GameObject* Destination);
    void OnStarLanded(Engine::GameObject* Destination);
    static void DoPunchScale(Engine::GameObject* StarParent);

    int Index() const { return Idx; }
    bool CarriesBunch() const { return Bunch.Get() != nullptr; }
    static constexpr float SmallDelaySec = 0.08f;
    static constexpr float DistortDurationSec = 0.35f;
    static constexpr float PathDurationSec = 0.6f;

    std::string AudioSound;  // played on landing; empty plays none

private:
    Engine::Vec2 DistortRange{180, 150};
    float EndScale = 0.3f;
    float SmallDelay = SmallDelaySec;
    float DistortDuration = DistortDurationSec;
    float PathDuration = PathDurationSec;
    Engine::Vec2 MiddlePointOffset{-1, 2};
    int Idx = 0;
    Engine::Ref<UIResVFXBunch> Bunch;
};

}  // namespace Kordan
