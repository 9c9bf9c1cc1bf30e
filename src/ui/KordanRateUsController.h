// KordanRateUsController: the game's rate-us question comes after a won combat, once the player
// has fought Configs.CombatsForRateUsShow combats.
#pragma once
#include "ui/RateUsController.h"

namespace Kordan {

class KordanRateUsController : public RateUsController {
public:
    // IntParam: combats fought, this one included; BoolParam: this one was won.
    bool ShowRateUsCondition(int IntParam, bool BoolParam, float FloatParam) override;
};

}  // namespace Kordan
