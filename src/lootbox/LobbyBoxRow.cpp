#include "lootbox/LobbyBoxRow.h"

#include <fmt/format.h>

#include <cmath>

#include "car/KordanStatics.h"
#include "core/Locale.h"
#include "core/TimerFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace Kordan {
namespace {
using Engine::Color;

constexpr const char* BoxPictureFolder = "Assets/_Kordan/Art/UI/Lootboxes/T_LootBox_";
const Color ReadyColour{0.45f, 0.85f, 0.35f, 1};
const Color WaitingColour{1.f, 0.604f, 0.18f, 1};
const Color DimColour{0.6f, 0.64f, 0.7f, 1};

void SetText(Engine::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
void SetColour(Engine::Text* t, Color c) {
    if (t) t->color = c;
}
}  // namespace

// ------------------------------------------------------------------ one slot

void LobbyBoxSlot::Refresh() {
    auto* ctr = LBController.Get();
    auto box = ctr ? ctr->GetMyBox(BoxSlotIndex) : nullptr;
    const bool bHasBox = !FLootBox::IsEmpty(box);
    if (auto* b = MyButton.Get()) b->interactable = bHasBox;
    if (auto* icon = BoxIcon.Get()) {
        icon->gameObject()->SetActive(bHasBox);
        const std::string address = bHasBox ? BoxPictureFolder + box->UID + ".png" : std::string();
        if (bHasBox && address != shownIcon_) {
            icon->sprite = Engine::Sprites::Load(address);
            shownIcon_ = address;
        }
    }
    if (!bHasBox) {
        SetText(TitleLabel.Get(), "");
        SetText(StatusLabel.Get(), Plumora::Locale::GetText("SID_EMPTY_SLOT"));
        SetColour(StatusLabel.Get(), DimColour);
        return;
    }
    SetText(TitleLabel.Get(), Plumora::Locale::GetText("SID_LB_" + box->UID));
    switch (box->State) {
        case FLootBox::EState::OPENING: {
            const auto& t = box->OpenConditions;
            const double left = t ? std::max(0, t->MaxAmount - t->Amount) : 0;
            SetText(StatusLabel.Get(), Plumora::TimerFormat::ShortTime_ZeroesFree(left));
            SetColour(StatusLabel.Get(), Color::White());
            break;
        }
        case FLootBox::EState::READY_TO_OPEN:
            SetText(StatusLabel.Get(), Plumora::Locale::GetText("SID_OPEN"));
            SetColour(StatusLabel.Get(), ReadyColour);
            break;
        default:
            SetText(StatusLabel.Get(), Plumora::Locale::GetText("SID_START_OPEN"));
            SetColour(StatusLabel.Get(), WaitingColour);
            break;
    }
}

void LobbyBoxSlot::Update() {
    // The controller's tick moves the timers once a second without a row event; the label
    // follows on the frame the seconds change.
    auto* ctr = LBController.Get();
    auto box = ctr ? ctr->GetMyBox(BoxSlotIndex) : nullptr;
    if (!box || box->State != FLootBox::EState::OPENING || !box->OpenConditions) return;
    if (box->OpenConditions->Amount == shownAmount_) return;
    shownAmount_ = box->OpenConditions->Amount;
    Refresh();
}

void LobbyBoxSlot::OnClick() {
    auto* ctr = LBController.Get();
    auto box = ctr ? ctr->GetMyBox(BoxSlotIndex) : nullptr;
    if (FLootBox::IsEmpty(box)) return;
    if (box->State == FLootBox::EState::READY_TO_OPEN)
        ctr->OpenSlot(BoxSlotIndex);
    else if (box->State == FLootBox::EState::NEW || box->State == FLootBox::EState::IDLE)
        ctr->StartOpen(BoxSlotIndex);  // refused (and logged) while the opening limit is reached
}

// ------------------------------------------------------------------ the row

void LobbyBoxRow::Start() {
    // Without the game (a lobby built on its own) the row stays empty.
    if (!Controller) return;
    controller_ = Controller;
    controller_->EventOnUpdate.Add(this, &LobbyBoxRow::OnUpdate);
    controller_->EventOnLootBoxOpenReward.Add(this, &LobbyBoxRow::OnReward);
    for (auto& s : Slots)
        if (auto* slot = s.Get()) {
            slot->LBController = controller_;
            slot->Refresh();
        }
}

void LobbyBoxRow::OnDestroy() {
    // The controller outlives the lobby; its events must not call into a destroyed row.
    if (auto* c = controller_.Get()) {
        c->EventOnUpdate.Remove(this, &LobbyBoxRow::OnUpdate);
        c->EventOnLootBoxOpenReward.Remove(this, &LobbyBoxRow::OnReward);
    }
}

void LobbyBoxRow::OnUpdate(const FLootBoxStore&) {
    for (auto& s : Slots)
        if (auto* slot = s.Get()) slot->Refresh();
}

void LobbyBoxRow::OnReward(std::shared_ptr<FLootBox>, int, const std::vector<std::shared_ptr<Plumora::Item>>& Reward) {
    const int parts = KordanStatics::SparePartsAmount(Reward);
    // The game manager may add the reward to the inventory after this row hears of it, so
    // the profile line is refreshed on the next frame.
    SetText(RewardLabel.Get(), fmt::format("{}: +{} {}", Plumora::Locale::GetText("SID_REWARD_TITLE"), parts,
                                           Plumora::Locale::GetText("SID_PARTS")));
    profileStale_ = true;
}

void LobbyBoxRow::Update() {
    if (!profileStale_) return;
    profileStale_ = false;
    if (ProfileText) SetText(ProfileLabel.Get(), ProfileText());
}

}  // namespace Kordan
