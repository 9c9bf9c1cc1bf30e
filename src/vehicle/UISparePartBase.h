// UISparePartBase: a part's health bar, a small world-space widget below the part's root. It
// shows CurrentHealth / MaxHealth on its slider and CurrentHealth as a number, stands
// upright when play begins and reads left to right on a mirrored car or a flipped part.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class Health;
class SparePartBase;

class UISparePartBase : public Engine::Component {
public:
    Engine::Ref<SparePartBase> MyPart;
    Engine::Ref<Health> HPListen;
    Engine::Ref<Engine::Slider> HPSlider;
    Engine::Ref<Engine::Text> HPLabel;

    // Listens to the part's Health, turns upright and undoes mirroring.
    void BeginPlay(SparePartBase* MyPartToSet);
    void EndPlay();
    void ToggleSubsToEvents(bool bSub);
    void HPListen_EventOnHealthChange(Health* HComp);
    // Local scale X times the sign of the world scale X.
    void HandleCarHorizontalFlip();

    void OnDestroy() override;

private:
    bool bSubscribed = false;
};

}  // namespace Kordan
