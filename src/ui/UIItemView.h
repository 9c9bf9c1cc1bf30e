// UIItemView: the item card shown wherever rewards are listed: the item's icon from the
// parts' icon atlas, its amount and, for a spare part of the catalogue, its rarity in the
// rarity's colour. The rarity label follows a change of language.
#pragma once
#include <memory>

#include "car/FSparePart.h"
#include "core/Item.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"

namespace Kordan {

class UIItemView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> ItemIcon;
    Engine::Ref<Engine::Text> AmountLabel;
    Engine::Ref<Engine::Text> RarityLabel;

    void BeginPlay(const std::shared_ptr<Plumora::Item>& I);
    void SetRarity(FSparePart::ERarity Rar);

    const std::shared_ptr<Plumora::Item>& Shown() const { return item_; }

    void Update() override;
    void OnDestroy() override;

private:
    void Locale_OnLanguageChanged();
    std::shared_ptr<Plumora::Item> item_;
    FSparePart::ERarity rarity_ = FSparePart::ERarity::NONE;
    bool bHasRarity_ = false;
    bool bLocaleSubscribed_ = false;
    Engine::AssetRequest<Engine::Sprite> iconLoad_;
};

}  // namespace Kordan
