// CameraToggle: keeps its object (a camera rig or a camera's extras) active only in a scene
// where its camera is the main camera; checked once, when the scene starts.
#pragma once
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Plumora {

class CameraToggle : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> CamComp;  // the camera on the same object

    void Awake() override { CamComp = GetComponent<Engine::Camera>(); }
    void Start() override;
};

}  // namespace Plumora
