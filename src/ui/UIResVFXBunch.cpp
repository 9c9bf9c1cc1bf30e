/*
 * Fills a pooled burst with pooled stars and sets them off towards a destination. Burst fetches
 * and places the container, then Init works in two passes: it first takes and prepares the stars,
 * then starts them with their index. The second pass needs the final count to know which star is
 * last.
 */
#include "ui/UIResVFXBunch.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/ExtensionMethods.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "services/PoolExtensionMethods.h"
#include "services/TheObjectPool.h"
#include "ui/UIResVFX.h"

namespace Kordan {

int UIResVFXBunch::Init(const Plumora::Item* Item, Engine::GameObject* Destination, Engine::Vec2 StartPosLocal,
                        float Scale) {
    std::string address = "Resource/SOFT.png";
    int stars = StarsWithoutItem;
    if (Item) {
        address = Item->Type + "/" + Item->UID + ".png";
        // An Amount of 50 gives 12 stars and 5 gives 5; with 0 or less the loop below does not
        // run.
        stars = std::min(Item->Amount, MaxStars);
    }
    int started = 0;
    for (int i = 0; i < stars; ++i) {
        Engine::GameObject* go = Plumora::TheObjectPool::Get(Constants::VFX::SoftVFX, false);
        auto* star = go ? go->GetComponent<UIResVFX>() : nullptr;
        if (!star) {
            Engine::Log::Error("No star in the UIResVFX pool", gameObject());
            // The burst goes on with the stars taken so far.
            break;
        }
        // The parent comes first, because the position and scale set next are local to the burst.
        go->SetParent(gameObject(), false);
        go->SetLocalPosition(StartPosLocal);
        go->SetLocalScale({Scale, Scale});
        if (auto* image = go->GetComponent<Engine::Image>()) Plumora::ExtensionMethods::LoadSpriteAsync(image, address);
        ++started;
    }
    // Stars start once all are taken, so the last one started carries the burst.
    int index = 0;
    // Loops over a copy, so a change to the child list cannot upset the walk.
    for (auto* child : std::vector<Engine::GameObject*>(gameObject()->Children())) {
        auto* star = child->GetComponent<UIResVFX>();
        if (!star || index >= started) continue;
        // With 3 stars started, indexes 0 and 1 get nullptr and index 2 gets the burst.
        star->SetDistort(index, Destination, index == started - 1 ? this : nullptr);
        ++index;
    }
    // No star will land to return the burst, so it is given back here.
    if (started == 0) Plumora::ExtensionMethods::CustomDestroy(gameObject());
    return started;
}

UIResVFXBunch* UIResVFXBunch::Burst(Engine::GameObject* parent, const Plumora::Item* Item,
                                    Engine::GameObject* Destination, Engine::Vec2 StartPosLocal, float Scale) {
    Engine::GameObject* go = Plumora::TheObjectPool::Get(Constants::VFX::SoftVFXBunch, false);
    auto* bunch = go ? go->GetComponent<UIResVFXBunch>() : nullptr;
    if (!bunch) return nullptr;
    go->SetParent(parent, false);
    // At the parent's origin, so StartPosLocal works as an offset from there.
    go->SetLocalPosition({0, 0});
    bunch->Init(Item, Destination, StartPosLocal, Scale);
    return bunch;
}

}  // namespace Kordan
