// ACloudService: the cloud-save service. The game has no cloud, so the base reports failure.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Plumora {

class ACloudService : public Engine::Component {
public:
    Engine::Event<bool> EventOnCloudSaveLoaded;
    virtual void CloudLoad() { OnLoadComplete(false); }
    virtual void OnLoadComplete(bool bResult) { EventOnCloudSaveLoaded.Invoke(bResult); }
};

}  // namespace Plumora
