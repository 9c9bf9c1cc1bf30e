/*
 * Finds scene objects by name, tests visibility through the camera and loads pictures in the
 * background. A load needs no caller to wait for it. It adds a component to the image's object,
 * which polls the request in Update and removes itself once the request is done.
 */
#include "core/ExtensionMethods.h"

#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Plumora::ExtensionMethods {

Engine::GameObject* FindTransform(Engine::GameObject* t, std::string_view Name) {
    if (!t || Name.empty()) return nullptr;
    if (t->Name() == Name) return t;
    for (auto* child : t->Children())
        if (auto* found = FindTransform(child, Name)) return found;
    return nullptr;
}

bool IsOnScreen(const Engine::Camera* camera, Engine::Vec2 WorldPosition, float WidthOffset, float HeightOffset) {
    return camera && camera->IsOnScreen(WorldPosition, WidthOffset, HeightOffset);
}

namespace {
// Waits for one picture request and hands it to the image, then removes itself.
class SpriteLoad : public Engine::Component {
public:
    Engine::AssetRequest<Engine::Sprite> Request;
    Engine::Ref<Engine::Image> Target;
    void Update() override {
        if (!Request.IsDone()) return;
        if (Request.Succeeded() && Target) Target->sprite = Request.Result();
        // Released only after the result has been handed over, and on failure too, so either
        // outcome ends both the request and this component.
        Request.Release();
        Engine::GameObject::Destroy(this);
    }
};
}  // namespace

void LoadSpriteAsync(Engine::Image* image, const std::string& Address) {
    if (!image) return;
    auto* load = image->gameObject()->AddComponent<SpriteLoad>();
    load->Request = Engine::Assets::LoadAsync<Engine::Sprite>(Address);
    load->Target = image;
}

}  // namespace Plumora::ExtensionMethods
