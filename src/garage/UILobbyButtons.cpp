/*
 * Turns button clicks into calls on LobbyGameMode, UILobby or Constructor, and does nothing when
 * the needed one does not exist. The move button also follows the car: it listens to the
 * constructor screen's equip and unequip events while enabled and redraws itself through
 * RefreshState.
 */
#include "garage/UILobbyButtons.h"

#include "engine/core/Runtime.h"
#include "garage/Constructor.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIConstructor.h"
#include "garage/UILobby.h"

namespace Kordan {

static UILobby* Lobby() { return LobbyGameMode::Exist() ? LobbyGameMode::I()->UI.Get() : nullptr; }

void UIPlayButton::OnButtonClick() {
    if (LobbyGameMode::Exist()) LobbyGameMode::I()->LoadCombat();
}

void UIClearConstructionButton::OnButtonClick() {
    if (auto* lobby = Lobby()) lobby->ShowSureClearPanel();
}

void UICloseConstructorButton::OnButtonClick() {
    if (auto* lobby = Lobby()) lobby->ToggleConstructorMode(false);
}

// UIC is looked up only while unset, taking the first UIConstructor found. If none exists yet, the
// button still draws its state, and the next enable tries the search again.
void UIMoveConstructionButton::OnEnableRoutine() {
    UIButtonClick::OnEnableRoutine();
    if (!MyCanvasGroup) MyCanvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!UIC) {
        auto all = Engine::Runtime::Get().FindAll<UIConstructor>(true);
        if (!all.empty()) UIC = all.front();
    }
    // The flag keeps the handlers from being added twice, which would refresh twice per change.
    if (UIC && !bListening) {
        UIC->Event_UISparePart_Equiped.Add(this, &UIMoveConstructionButton::UIC_Changed);
        UIC->Event_UISparePart_UNEquiped.Add(this, &UIMoveConstructionButton::UIC_Changed);
        bListening = true;
    }
    // Drawn true from the first look on, not only after the first change.
    RefreshState();
}

void UIMoveConstructionButton::OnDisableRoutine() {
    UIButtonClick::OnDisableRoutine();
    if (UIC && bListening) {
        UIC->Event_UISparePart_Equiped.Remove(this, &UIMoveConstructionButton::UIC_Changed);
        UIC->Event_UISparePart_UNEquiped.Remove(this, &UIMoveConstructionButton::UIC_Changed);
    }
    // Reset even when UIC is already gone, so that the next enable can subscribe to a newly found
    // screen.
    bListening = false;
}

void UIMoveConstructionButton::OnButtonClick() {
    if (LobbyGameMode::Exist() && Constructor::Exist()) Constructor::I()->MoveAllParts(MoveDir);
    // A shift may bring the car to the edge or away from it, so this button is redrawn at once.
    RefreshState();
}

void UIMoveConstructionButton::RefreshState() {
    // Without a Constructor the arrow counts as blocked: it is drawn at BlockedAlpha and is not
    // interactable.
    const bool can = Constructor::Exist() && Constructor::I()->CanMoveToDirection(MoveDir);
    if (MyCanvasGroup) MyCanvasGroup->alpha = can ? 1.f : BlockedAlpha;
    if (MyButton) MyButton->interactable = can;
}

void UISaveCarToBPsConfigButton::Start() {
    // All three conditions must hold; otherwise the button deactivates its own object.
    const bool show =
        LobbyGameMode::Exist() && !LobbyGameMode::I()->HasProfile() && LobbyGameMode::I()->bAdminConstructorMode;
    gameObject()->SetActive(show);
}

void UISaveCarToBPsConfigButton::OnButtonClick() {
    if (LobbyGameMode::Exist() && CarNameInputField) LobbyGameMode::I()->AddCarToTheBP(CarNameInputField->text);
}

}  // namespace Kordan
