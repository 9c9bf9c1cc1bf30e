// The check of the shipped content (assets/config/): the configuration template and every
// car asset it and the blueprint provider read, and the part, car and pooled templates. `kordan --check-content` runs
// it.
#pragma once
#include <ostream>

#include "car/ContentCheck.h"

namespace Kordan::Content {

// Every catalogue part needs its combat template; a missing one is a fault.
inline constexpr bool kPartTemplatesRequired = true;

// Checks the assets under the current asset root.
ContentCheckReport CheckShippedContent();
// Prints each fault in plain words (and the notes), then a summary line; 1 when there is a
// fault, 0 otherwise.
int RunContentCheck(std::ostream& out);

}  // namespace Kordan::Content
