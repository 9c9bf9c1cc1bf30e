/*
 * Turns the controller's loot box slots into what the player sees and taps. The row's BeginPlay
 * subscribes to the controller, collects its child widgets and fills them; later controller events
 * lead to Refresh, which sets a widget's picture, timer, animation and words from its box. Between
 * refreshes the tick coroutine keeps the countdown moving and Update picks up the picture once its
 * load is done. Taps travel the other way, from the button through OnClick to the row's
 * OnBoxClick, which calls the controller or asks for the information panel.
 */
#include "lootbox/UILootbox.h"

#include "core/Locale.h"
#include "core/TimerFormat.h"
#include "engine/render/Sprite.h"

namespace Kordan {
using State = FLootBox::EState;

// ------------------------------------------------------------------ one slot

void UILootbox::Refresh(const std::shared_ptr<FLootBox>& MyLootbox, int BoxIndex) {
    // A box that counts as empty is stored as nullptr, so the rest of the widget tests only
    // BoxData.
    BoxData = FLootBox::IsEmpty(MyLootbox) ? nullptr : MyLootbox;
    BoxSlotIndex = BoxIndex;
    if (IsActiveAndEnabled()) Listen();  // the scene may set the button after the widget was enabled
    // Subscribes once per widget. Without a locale object the flag stays false, and the next
    // Refresh tries again.
    if (!bLocaleSubscribed_)
        if (auto* loc = Plumora::Locale::Get()) {
            loc->OnLanguageChangedEvent.Add(this, &UILootbox::Relabel);
            bLocaleSubscribed_ = true;
        }
    if (BoxData) {
        if (auto* g = EmptyImageGO.Get()) g->SetActive(false);
        if (auto* icon = BoxIcon.Get()) icon->gameObject()->SetActive(true);
        if (auto* b = MyButton.Get()) b->interactable = true;
        if (BoxData->State == State::OPENING) {
            if (auto* s = TimerSlider.Get()) s->gameObject()->SetActive(true);
            UpdateTimer();
            // Refresh runs on each controller update, so a ticker already running is left alone
            // instead of being started anew. The UpdateTimer call before it makes label and bar
            // right at once, whenever the first tick comes.
            if (!IsTicking()) ToggleTickCoroutine(true, 0);
            ToggleReadyAnim(false);
        } else {
            if (IsTicking()) ToggleTickCoroutine(false);
            ToggleReadyAnim(true);
            if (auto* s = TimerSlider.Get()) s->gameObject()->SetActive(false);
        }
        // A load still under way belongs to the former content of the slot and is given up first.
        // The icon keeps its old sprite until Update finds the new one.
        ReleasePictureLoad();
        BoxIconLoadingHandle = Engine::Assets::LoadAsync<Engine::Sprite>(BoxPicturePrefix + BoxData->UID + ".png");
    } else {
        if (IsTicking()) ToggleTickCoroutine(false);
        if (auto* b = MyButton.Get()) b->interactable = false;
        ToggleReadyAnim(false);
        if (auto* icon = BoxIcon.Get()) icon->gameObject()->SetActive(false);
        if (auto* s = TimerSlider.Get()) s->gameObject()->SetActive(false);
        if (auto* g = EmptyImageGO.Get()) g->SetActive(true);
        ReleasePictureLoad();
    }
    Relabel();
}

void UILootbox::Relabel() {
    const std::string title = BoxData ? Plumora::Locale::GetText("SID_LB_" + BoxData->UID) : std::string();
    std::string state;
    // The null test must come first, as the later branches read BoxData->State. An opening box
    // matches no branch: its text stays empty, which hides the label below, and the countdown
    // speaks instead.
    if (!BoxData)
        state = Plumora::Locale::GetText("SID_EMPTY_SLOT");
    else if (BoxData->State == State::READY_TO_OPEN)
        state = Plumora::Locale::GetText("SID_OPEN");
    else if (BoxData->State != State::OPENING)
        state = Plumora::Locale::GetText("SID_START_OPEN");
    if (auto* t = TitleLabel.Get()) t->text = title;
    if (auto* t = StateLabel.Get()) {
        t->text = state;
        t->gameObject()->SetActive(!state.empty());
    }
    if (BoxData && BoxData->State == State::OPENING) UpdateTimer();  // the time units are words too
}

void UILootbox::TickRoutine() { UpdateTimer(); }

void UILootbox::UpdateTimer() {
    if (!BoxData || !BoxData->OpenConditions) return;
    const auto& t = *BoxData->OpenConditions;
    // Seconds left. With MaxAmount 3600 and Amount 900 this is 2700, and the bar stands at 0.75.
    // Being a double, it keeps the division below from dropping the fraction; a MaxAmount of 0
    // gives an empty bar instead of a division by zero.
    const double s = t.MaxAmount - t.Amount;
    if (auto* l = TimerLabel.Get()) l->text = Plumora::TimerFormat::ShortTime_ZeroesFree(s);
    if (auto* slider = TimerSlider.Get()) slider->SetValue(t.MaxAmount > 0 ? static_cast<float>(s / t.MaxAmount) : 0.f);
}

void UILootbox::ToggleReadyAnim(bool bOn) {
    bReadyAnim_ = bOn;
    if (auto* anim = ReadyToOpenAnim.Get()) {
        anim->SetEnabled(bOn);
        // An animator stopped halfway leaves its object scaled or shifted, so the rest pose is put
        // back, after the animator is off and can no longer overwrite it.
        if (!bOn) {
            auto* go = anim->gameObject();
            go->SetLocalScale({1, 1});
            if (auto* rt = Engine::RectTransform::Of(go)) rt->SetAnchoredPosition({0, 0});
        }
    }
    if (auto* check = DoneCheckmark.Get()) check->SetActive(bOn);
}

void UILootbox::OnClick() {
    if (ClickCallback) ClickCallback(this);
}

void UILootbox::OnEnable() { Listen(); }

// Called from both OnEnable and Refresh, as either may be the first to find the button. The flag
// keeps OnClick from being added twice.
void UILootbox::Listen() {
    if (auto* b = MyButton.Get(); b && !bListening_) {
        b->onClick.Add(this, &UILootbox::OnClick);
        bListening_ = true;
    }
}

void UILootbox::OnDisable() {
    if (auto* b = MyButton.Get(); b && bListening_) b->onClick.Remove(this, &UILootbox::OnClick);
    // Cleared even when the button is gone, so that the next OnEnable can listen again.
    bListening_ = false;
    ReleasePictureLoad();
}

void UILootbox::Update() {
    if (!BoxIconLoadingHandle.IsValid() || !BoxIconLoadingHandle.IsDone()) return;
    // The new picture replaces the one shown before; a failed load keeps it.
    if (auto sprite = BoxIconLoadingHandle.Result())
        if (auto* icon = BoxIcon.Get()) icon->sprite = sprite;
    // The empty handle makes Update return at its first test until a Refresh starts another load.
    BoxIconLoadingHandle = {};
}

void UILootbox::ReleasePictureLoad() {
    if (BoxIconLoadingHandle.IsValid()) BoxIconLoadingHandle.Release();
    BoxIconLoadingHandle = {};
}

void UILootbox::OnDestroy() {
    if (bLocaleSubscribed_)
        if (auto* loc = Plumora::Locale::Get()) loc->OnLanguageChangedEvent.Remove(this, &UILootbox::Relabel);
}

// ------------------------------------------------------------------ the row

void UILootboxes::BeginPlay(LootBoxController* MyController) {
    // Must be set before Build, which reads the slots through it. With no controller, Build still
    // collects the widgets but fills none.
    LBController = MyController;
    if (MyController) MyController->EventOnUpdate.Add(this, &UILootboxes::LBController_EventOnUpdate);
    Build();
}

void UILootboxes::Build() {
    UIBoxesList.clear();
    // The order in which the children are found decides which slot each one shows: the first gets
    // slot 0.
    for (auto* w : gameObject()->GetComponentsInChildren<UILootbox>(true)) UIBoxesList.emplace_back(w);
    if (UIBoxesList.empty()) {
        Engine::Log::Error("Boxes UI -> Went wrong!", gameObject());
        return;
    }
    auto* c = LBController.Get();
    if (!c) return;
    for (std::size_t i = 0; i < c->PlayerBoxes.Slots.size(); ++i) {
        // Slots beyond the last widget are not shown: with four slots and three widgets, slot 3 is
        // passed over.
        if (i >= UIBoxesList.size() || !UIBoxesList[i]) continue;
        UIBoxesList[i]->BeginPlay([this](UILootbox* w) { OnBoxClick(w); });
        UIBoxesList[i]->Refresh(c->PlayerBoxes.Slots[i], static_cast<int>(i));
    }
}

void UILootboxes::LBController_EventOnUpdate(const FLootBoxStore& PlayerBoxes) {
    for (std::size_t i = 0; i < PlayerBoxes.Slots.size() && i < UIBoxesList.size(); ++i)
        if (auto* w = UIBoxesList[i].Get()) w->Refresh(PlayerBoxes.Slots[i], static_cast<int>(i));
}

void UILootboxes::OnBoxClick(UILootbox* UIBox) {
    if (!UIBox || !UIBox->BoxData) return;
    // The controller is addressed by slot index, not by box, so this relies on BoxSlotIndex from
    // the widget's latest Refresh.
    if (UIBox->BoxData->State == State::READY_TO_OPEN) {
        if (auto* c = LBController.Get()) c->OpenSlot(UIBox->BoxSlotIndex);
        return;
    }
    if (ToggleLootboxInfoPanel) ToggleLootboxInfoPanel(UIBox->BoxData, UIBox->BoxSlotIndex);
}

void UILootboxes::Show() {
    if (auto* s = ShowHide.Get()) s->Show(true);
}
void UILootboxes::Hide() {
    if (auto* s = ShowHide.Get()) s->Hide(true);
}

void UILootboxes::OnDestroy() {
    // The controller outlives the lobby; its events must not reach a destroyed row.
    if (auto* c = LBController.Get()) c->EventOnUpdate.Remove(this, &UILootboxes::LBController_EventOnUpdate);
}

}  // namespace Kordan
