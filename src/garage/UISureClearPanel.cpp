/*
 * Subscribes the two answers when the panel shows, and on yes clears the car through the
 * Constructor before closing.
 */
#include "garage/UISureClearPanel.h"

#include "garage/Constructor.h"
#include "garage/LobbyGameMode.h"

namespace Kordan {

void UISureClearPanel::OnShowStart() {
    PopupPanel::OnShowStart();
    // The panel may be shown repeatedly; a second subscription would run ClearConstr twice per
    // click.
    if (bListening) return;
    if (YesButton) YesButton->onClick.Add(this, &UISureClearPanel::OnYesClick);
    if (NoButton) NoButton->onClick.Add(this, &UISureClearPanel::OnNoClick);
    bListening = true;
}

void UISureClearPanel::OnYesClick() {
    if (LobbyGameMode::Exist() && Constructor::Exist()) Constructor::I()->ClearConstr();
    Close();
}

}  // namespace Kordan
