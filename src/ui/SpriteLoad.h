// Loading a picture by address into an image: the request runs on the owner (it stops with
// it); the image keeps its picture when the load fails or the image is gone by then.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace Plumora {
void LoadSpriteInto(Engine::Component* Owner, Engine::Ref<Engine::Image> Target, const std::string& Address);
}  // namespace Plumora
