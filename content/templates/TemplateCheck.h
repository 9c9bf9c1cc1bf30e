// The check of the shipped templates: every catalogue part's template, the car template and
// the pooled templates build, carry what the game needs of them, and show every picture
// they name. Part of `kordan --check-content` (content/data/ContentCheck).
#pragma once
#include "car/ContentCheck.h"
#include "car/SparePartsConfig.h"

namespace Kordan::Content {

// Builds each template once (inactive, so nothing wakes) and records what is wrong.
void CheckVehicleTemplates(ContentCheck& Check, const SparePartsConfig* Catalogue);

}  // namespace Kordan::Content
