/*
 * Fills an item card and keeps it current. BeginPlay sets the amount and rarity at once but only
 * requests the icon, which Update puts in place when the load is done. SetRarity remembers its
 * value so that a language change can run it again.
 */
#include "ui/UIItemView.h"

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"
#include "core/Locale.h"
#include "engine/render/Sprite.h"

namespace Kordan {

void UIItemView::BeginPlay(const std::shared_ptr<Plumora::Item>& I) {
    item_ = I;
    // A null item is remembered, but the card keeps its icon and labels.
    if (!I) return;
    // Drops a load still running for the previous item, so its icon cannot land on the new one.
    iconLoad_.Release();
    iconLoad_ = Engine::Assets::LoadAsync<Engine::Sprite>(KordanStatics::GetSparePartIconAddrPath(I->Type, I->UID));
    if (auto* amount = AmountLabel.Get()) amount->text = std::to_string(I->Amount);
    if (Configs::Exist() && Configs::I()->AllSpares)
        if (auto part = Configs::I()->AllSpares->GetByUID(I->UID)) SetRarity(part->Rarity);
}

void UIItemView::SetRarity(FSparePart::ERarity Rar) {
    rarity_ = Rar;
    bHasRarity_ = true;
    if (auto* label = RarityLabel.Get()) {
        label->text = Plumora::Locale::GetText(std::string("SID_") + ToString(Rar));
        label->color = KordanStatics::GetRarityColor(Rar);
    }
    // The language handler calls SetRarity too, so the flag prevents a second subscription. If no
    // locale exists yet, the next call tries again.
    if (!bLocaleSubscribed_)
        if (auto* loc = Plumora::Locale::Get()) {
            loc->OnLanguageChangedEvent.Add(this, &UIItemView::Locale_OnLanguageChanged);
            bLocaleSubscribed_ = true;
        }
}

void UIItemView::Locale_OnLanguageChanged() {
    if (bHasRarity_) SetRarity(rarity_);
}

void UIItemView::Update() {
    if (!iconLoad_.IsValid() || !iconLoad_.IsDone()) return;
    // A failed load leaves the icon as it was.
    if (auto sprite = iconLoad_.Result())
        if (auto* icon = ItemIcon.Get()) icon->sprite = sprite;
    // An empty request makes later updates return at once until BeginPlay starts another load.
    iconLoad_ = {};
}

void UIItemView::OnDestroy() {
    iconLoad_.Release();
    // The event must not keep calling a card that is gone.
    if (bLocaleSubscribed_)
        if (auto* loc = Plumora::Locale::Get())
            loc->OnLanguageChangedEvent.Remove(this, &UIItemView::Locale_OnLanguageChanged);
}

}  // namespace Kordan
