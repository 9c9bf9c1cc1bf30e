/*
 * Answers false while Configs does not exist, so the threshold is never read without it.
 */
#include "ui/KordanRateUsController.h"

#include "core/Configs.h"

namespace Kordan {

bool KordanRateUsController::ShowRateUsCondition(int IntParam, bool BoolParam, float) {
    return Configs::Exist() && IntParam >= Configs::I()->CombatsForRateUsShow && BoolParam;
}

}  // namespace Kordan
