// The check of the shipped content (assets/config/): the configuration template and every
// car asset it and the blueprint provider read. `kordan --check-content` runs it.
#pragma once
#include <ostream>

#include "car/ContentCheck.h"

namespace Kordan::Content {

// Part templates come with the vehicle simulation; until then a missing one is only listed.
inline constexpr bool kPartTemplatesRequired = false;

// Checks the assets under the current asset root.
ContentCheckReport CheckShippedContent();
// Prints each fault in plain words (and the notes), then a summary line; 1 when there is a
// fault, 0 otherwise.
int RunContentCheck(std::ostream& out);

}  // namespace Kordan::Content
