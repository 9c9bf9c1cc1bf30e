// UIDisconnectedPartController: the marks on garage parts that no chain of links joins to
// the pilot. A mark is a pooled picture placed under its part, so it moves and turns with it.
#pragma once
#include <map>

#include "engine/Engine.h"

namespace Kordan {

class UISparePart;

class UIDisconnectedPartController : public Engine::Component {
public:
    static constexpr const char* PoolTag = "UIPartDisconnectIndication";
    std::map<UISparePart*, Engine::Ref<Engine::GameObject>> ActiveIndications;

    void ToggleDisconnectInfication(UISparePart* Part, bool bConnected);
    bool HasMark(UISparePart* Part) const;
};

}  // namespace Kordan
