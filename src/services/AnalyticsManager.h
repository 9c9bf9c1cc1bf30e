// AnalyticsManager: the analytics reporter, a child service of CGame.
#pragma once
#include "engine/Engine.h"

namespace Kordan {

class AnalyticsManager : public Engine::Component {};

}  // namespace Kordan
