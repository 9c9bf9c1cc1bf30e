// CNotifications: the local notifications service, a child service of CGame. Set up once the
// language tables are ready, so reminder texts can be localised.
#pragma once
#include "engine/core/Object.h"

namespace Kordan {

class CNotifications : public Engine::Component {
public:
    void Init();
    bool IsInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

}  // namespace Kordan
