// CombatCamera: the combat's camera rig. The start view shows the arena while the cars are
// built and frozen; when the fight starts the fight view takes over and frames both pilots
// (members of the rig's target group). A destroyed pilot drops out of the group by itself.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/CameraRig.h"

namespace Kordan {

class Car;

class CombatCamera : public Engine::Component {
public:
    Engine::Ref<Engine::TargetGroup> TGroup;
    Engine::Ref<Engine::VirtualCamera> StartVCam;
    Engine::Ref<Engine::VirtualCamera> CombatVCam;
    float DefaultTrackRadius = 3;

    // Tracks every car's pilot, then hands the view to the fight camera.
    void BeginPlay(const std::vector<Engine::Ref<Car>>& TrackMe);
    // Adds T to the target group with weight 0.5 and that radius.
    void Track(Engine::GameObject* T, float Radius);
};

}  // namespace Kordan
