/*
 * Starts the load at once, then leaves a routine on the owner to wait for it and set the sprite.
 */
#include "ui/SpriteLoad.h"

#include "engine/render/Sprite.h"

namespace Plumora {
namespace {
// Parameters are taken by value so that the routine holds its own copies across the wait.
Engine::Routine LoadRoutine(Engine::Ref<Engine::Image> image, Engine::AssetRequest<Engine::Sprite> request) {
    co_await request;
    if (image && request.Succeeded()) image->sprite = request.Result();
}
}  // namespace

void LoadSpriteInto(Engine::Component* Owner, Engine::Ref<Engine::Image> Target, const std::string& Address) {
    if (!Owner || !Target) return;
    Owner->StartRoutine(LoadRoutine(Target, Engine::Assets::LoadAsync<Engine::Sprite>(Address)));
}
}  // namespace Plumora
