/*
 * Writes the summary before lifting the cover; a missing loader, label or text source skips its
 * step.
 */
#include "garage/LobbyArrival.h"

#include "engine/ui/Text.h"
#include "ui/UILoaderBetween.h"

namespace Kordan {

void LobbyArrival::Start() {
    if (Summary && ProfileText) Summary->text = ProfileText();
    if (Loader) Loader->Hide(nullptr, false);
}

}  // namespace Kordan
