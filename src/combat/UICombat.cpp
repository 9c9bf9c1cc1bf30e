/*
 * Connects the combat mode with its screens: calls on the root open a result, a roulette, a pop-up
 * or the leave question, and button clicks go back to the mode. Each screen is reached through a
 * reference that is tested first, so a scene that lacks one skips that step. The start of the
 * scene loads pictures and builds the offer before the result sequence needs them.
 */
#include "combat/UICombat.h"

#include "combat/CombatGameMode.h"
#include "combat/CombatRewardConfig.h"
#include "core/Configs.h"
#include "core/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Kordan {

// ------------------------------------------------------------------ leave panel

void UICombatLeavePanel::Awake() {
    if (auto* b = ExitButton.Get()) b->onClick.Add(this, &UICombatLeavePanel::OnExitClick);
    if (auto* b = StayButton.Get()) b->onClick.Add(this, &UICombatLeavePanel::OnStayClick);
}

void UICombatLeavePanel::Show() {
    gameObject()->SetActive(true);
    if (auto* element = ShowHide.Get()) element->Show(true);
}

void UICombatLeavePanel::Hide() {
    if (auto* element = ShowHide.Get()) element->Hide(false);
    // The object goes inactive in the same call, so nothing waits for the element to finish
    // hiding.
    gameObject()->SetActive(false);
}

void UICombatLeavePanel::OnExitClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnCombatLeave();
    Hide();
}

void UICombatLeavePanel::OnStayClick() {
    Hide();
    if (CombatGameMode::Exist()) CombatGameMode::I()->ToggleCombatPause(false);
}

// ------------------------------------------------------------------ combat screens

void UICombat::Start() {
    std::vector<ItemPtr> boxes;
    if (Configs::Exist())
        if (const auto& rewards = Configs::I()->CombatRewards)
            boxes = {rewards->DefaultReward, rewards->RouletteDefaultReward};
    if (const ItemList* roulette = UIRewardRoulette::PossibleRewards())
        boxes.insert(boxes.end(), roulette->begin(), roulette->end());
    for (const auto& box : boxes) {
        if (!box || box->UID.empty()) continue;
        // The shared pointers in boxPictures_ hold the sprites while this component lives.
        // UICombatEnd builds the same path later, so both must use BoxPicturePrefix; a picture
        // that fails to load is left out.
        if (auto picture = Engine::Sprites::Load(UICombatEnd::BoxPicturePrefix + box->UID + ".png"))
            boxPictures_.push_back(std::move(picture));
    }
    if (auto* end = CEnd.Get()) end->PrepareOffer();
}

void UICombat::ShowCombatEnd(const CombatEndData& CED) {
    if (auto* end = CEnd.Get()) end->Show(CED);
}

void UICombat::ToggleRoulette(bool bShow, UIRewardRoulette::OnRouletteStop Callback) {
    auto* rr = RRoulette.Get();
    if (!rr) return;
    if (bShow)
        rr->Show(std::move(Callback));
    else
        rr->Hide();
}

// Dead references leave from the front first, so the front is live when it is used below. With
// three pop-ups A, B, C, a new message re-fills A and the order becomes B, C, A: the front stays
// the one used longest ago.
void UICombat::ShowInfoPanel(InfoPanelType Type, int Seconds, const std::string& LocaledText) {
    while (!InfoPanels.empty() && !InfoPanels.front()) InfoPanels.pop_front();
    if (static_cast<int>(InfoPanels.size()) >= MaxInfoPanels) {
        // A copy, because pop_front destroys the element itself.
        auto oldest = InfoPanels.front();
        InfoPanels.pop_front();
        oldest->Init(Type, Seconds, LocaledText);
        oldest->gameObject()->SetAsLastSibling();
        InfoPanels.push_back(oldest);
        return;
    }
    if (!InfoPanelRef) return;
    Engine::GameObject* go = InfoPanelRef->Instantiate(gameObject());
    auto* popup = go ? go->GetComponentInChildren<UIInfoPopUp>(true) : nullptr;
    if (!popup) return;
    popup->Init(Type, Seconds, LocaledText);
    InfoPanels.emplace_back(popup);
}

void UICombat::ShowCombatLeavePopup() {
    if (auto* panel = CLeave.Get()) panel->Show();
}

// ------------------------------------------------------------------ buttons

void UICombatLeaveButton::OnButtonClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnLeaveClick();
}

void UICombatEndOKButton::OnButtonClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnCombatEndOKClick();
}

}  // namespace Kordan
