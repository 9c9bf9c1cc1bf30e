#include "ui/CameraToggle.h"
#include "engine/render/Camera.h"

namespace Plumora {

// At Start, not Awake: by then every camera of the scene exists, so the main one is known.
void CameraToggle::Start() {
    if (!CamComp || Engine::Camera::Main() != CamComp.Get()) gameObject()->SetActive(false);
}

}  // namespace Plumora
