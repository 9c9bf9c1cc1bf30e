/*
 * Converts parts between their full form, their short blueprint form and inventory items.
 * Expanding looks up the kind and UID in the catalogue, deep-copies the entry and, for blueprint
 * parts, puts the slot and rotation on the copy. Shortening just copies fields and needs no
 * configuration. Failed lookups come back as null, and the loops over cars and items skip them.
 */
#include "car/KordanStatics.h"

#include "car/CarBlueprintsConfig.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"

namespace Kordan {
using EType = FSparePart::EType;

namespace {
// The pointer is borrowed from Configs; it is null both without a configuration and when no
// catalogue is set there.
const SparePartsConfig* Catalogue() {
    if (!Configs::Exist()) return nullptr;
    return Configs::I()->AllSpares.get();
}

}  // namespace

std::string KordanStatics::GetSparePartIconAddrPath(const std::string& Type, const std::string& UID) {
    return std::string(Constants::AssetAddressPath::UISparePartIconsAtlas) + "[T_Icon_" + Type + "_" + UID + "]";
}

std::string KordanStatics::GetSparePartPrefabPath(const SparePartPtr& Part) {
    if (!Part) return {};
    return std::string(CombatSparesFolderPath) + "SparePart_" + ToString(Part->MyType) + "_" + Part->UID + ".prefab";
}

ItemPtr KordanStatics::AsItem(const SparePartPtr& Part) {
    if (!Part) return nullptr;
    return Item::Make(ToString(Part->MyType), Part->UID, 1, 0);
}

SparePartPtr KordanStatics::AsPart(const ItemPtr& I) {
    if (!I) return nullptr;
    auto* cat = Catalogue();
    if (!cat) return nullptr;
    auto type = ParseEType(I->Type);
    if (!type) return nullptr;
    auto entry = cat->Get(*type, I->UID);
    // The copy constructor makes new stat items and connector lists, so editing the result leaves
    // the shared catalogue entry as it was.
    return entry ? std::make_shared<FSparePart>(*entry) : nullptr;
}

// Parses the type text alone, without the catalogue, so an item with an unknown UID still gets its
// kind here although AsPart returns null for it.
EType KordanStatics::SpareType(const ItemPtr& I) {
    if (!I) return EType::TBA;
    return ParseEType(I->Type).value_or(EType::TBA);
}

void KordanStatics::AddItemsByType(const ItemStore* Store, EType Type, ItemList& List) {
    if (!Store) return;
    if (auto* items = Store->Get(ToString(Type)))
        for (auto& [uid, item] : *items) List.push_back(item);
}

// AsPart serves as the test for a known part: known items with amounts 3 and 2 beside an unknown
// one with 4 give 5. Without a catalogue the sum is 0.
int KordanStatics::SparePartsAmount(const ItemList& Items) {
    int n = 0;
    for (auto& item : Items)
        if (item && AsPart(item)) n += item->Amount;
    return n;
}

ItemList KordanStatics::AllSpareParts(const ItemStore* Store) {
    ItemList out;
    if (!Store) return out;
    for (EType t : {EType::PILOT, EType::ARMOR, EType::WHEEL, EType::WEAPON, EType::FORCE})
        AddItemsByType(Store, t, out);
    return out;
}

SparePartPtr KordanStatics::AsSparePart(const SparePartShortPtr& Short) {
    if (!Short) return nullptr;
    auto* cat = Catalogue();
    if (!cat) return nullptr;
    auto entry = cat->Get(Short->MyType, Short->UID);
    if (!entry) return nullptr;
    auto part = std::make_shared<FSparePart>(*entry);
    // Slot and rotation are the part's own; stats, connectors, rarity and flip stay as the
    // catalogue has them.
    part->Slot = Short->Slot;
    part->Rotation = Short->Rotation;
    return part;
}

SparePartShortPtr KordanStatics::AsSparePartShort(const SparePartPtr& Part) {
    if (!Part) return nullptr;
    auto s = std::make_shared<FSparePartShort>();
    s->MyType = Part->MyType;
    s->UID = Part->UID;
    s->Slot = Part->Slot;
    s->Rotation = Part->Rotation;
    return s;
}

CarPtr KordanStatics::AsFCar(const FCarShort* Short) {
    if (!Short) return nullptr;
    auto car = std::make_shared<FCar>();
    car->UID = Short->UID;
    if (Short->PartsShort)
        for (auto& s : *Short->PartsShort)
            if (auto part = AsSparePart(s)) car->AddPart(part);
    return car;
}

CarShortPtr KordanStatics::AsFCarShort(const FCar* Car) {
    if (!Car) return nullptr;
    auto s = std::make_shared<FCarShort>();
    s->UID = Car->UID;
    // Created before Parts is checked, so a car without a part list gets an empty list here, not
    // an absent one.
    s->PartsShort.emplace();
    if (Car->Parts)
        for (auto& p : *Car->Parts)
            if (auto ps = AsSparePartShort(p)) s->PartsShort->push_back(std::move(ps));
    return s;
}

Engine::Color KordanStatics::GetRarityColor(ERarity Rarity) {
    if (!Configs::Exist()) return Engine::Color::Black();
    auto& colors = Configs::I()->RarityColors;
    int i = static_cast<int>(Rarity);
    // With four colours, RARE (3) takes the last one and EPIC (4) falls outside and comes out
    // clear.
    if (i < 0 || i >= static_cast<int>(colors.size())) return Engine::Color::Clear();
    return colors[static_cast<std::size_t>(i)];
}

}  // namespace Kordan
