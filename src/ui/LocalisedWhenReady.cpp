/*
 * Polls on each update until locale and label both exist, writes the text, then disables itself to
 * end the polling.
 */
#include "ui/LocalisedWhenReady.h"

#include "core/Locale.h"
#include "engine/ui/Text.h"

namespace Kordan {

void LocalisedWhenReady::Update() {
    if (!Plumora::Locale::Get() || !Label) return;
    Label->text = Plumora::Locale::GetText(Sid);
    SetEnabled(false);
}

}  // namespace Kordan
