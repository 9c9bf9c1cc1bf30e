/*
 * Builds, copies, compares and combines items, and indexes a configuration list of them by UID.
 * Copying a priced item makes new records, and the arithmetic operators rely on that to write
 * their result without touching an operand. BuildTable has to run before Get can find anything.
 * The table shares its entries with the list, so a change through either is seen in both.
 */
#include "core/Item.h"

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Plumora {

Item::Item(std::string Type_, std::string UID_, int Amount_, int MaxAmount_)
    : Type(std::move(Type_)), UID(std::move(UID_)), Amount(Amount_), MaxAmount(MaxAmount_) {}

Item::Item(const ItemPtr& other) {
    if (other) *this = *other;
}

std::string Item::ToString() const { return fmt::format("Item: {}/{} [{}/{}]", Type, UID, Amount, MaxAmount); }

// Type and UID come from a alone; b's are not compared. 3/10 plus 2/5 gives 5/15.
Item operator+(const Item& a, const Item& b) {
    return Item(a.Type, a.UID, a.Amount + b.Amount, a.MaxAmount + b.MaxAmount);
}
Item operator-(const Item& a, const Item& b) {
    return Item(a.Type, a.UID, a.Amount - b.Amount, a.MaxAmount - b.MaxAmount);
}

std::string ToString(const ItemPtr& item) { return item ? item->ToString() : std::string(); }

// One emptiness check on each side is enough: the equality tests carry it over to the other item,
// so two blank items do not match.
bool TypeUIDEqual(const ItemPtr& I1, const ItemPtr& I2) {
    return I1 && I2 && !I1->Type.empty() && !I2->UID.empty() && I1->Type == I2->Type && I1->UID == I2->UID;
}

ItemPtr GetFirstWithTypeUID(const ItemList* list, const ItemPtr& Other) {
    if (!list || !Other) return nullptr;
    for (auto& i : *list)
        if (TypeUIDEqual(i, Other)) return i;
    return nullptr;
}

bool IsLootBox(const ItemPtr& I) { return I && !I->Type.empty() && I->Type == Constants::ItemTypes::LootBox; }

ItemWithPrice::ItemWithPrice(std::string Type, std::string UID, int Amount)
    : Data(Item::Make(std::move(Type), std::move(UID), Amount, 0)) {}

// A copy always has Data: without a source item it becomes an empty one, while an absent Cost
// stays absent.
ItemWithPrice::ItemWithPrice(const ItemWithPrice& other)
    : Data(std::make_shared<Item>(other.Data)), Cost(Item::Clone(other.Cost)) {}

ItemWithPrice& ItemWithPrice::operator=(const ItemWithPrice& other) {
    if (this != &other) {
        Data = std::make_shared<Item>(other.Data);
        Cost = Item::Clone(other.Cost);
    }
    return *this;
}

std::string ItemWithPrice::ToString() const {
    if (!Data) return "Item: / [/]";
    return Data->ToString();
}

ItemWithPrice operator+(const ItemWithPrice& a, const ItemWithPrice& b) {
    ItemWithPrice r(a);
    // Missing Data counts as an empty item, 0/0. Writing through r.Data needs no null check
    // because the copy constructor always allocates it.
    Item left(a.Data), right(b.Data);
    *r.Data = left + right;
    r.Cost = a.Cost;
    return r;
}

ItemWithPrice operator-(const ItemWithPrice& a, const ItemWithPrice& b) {
    ItemWithPrice r(a);
    Item left(a.Data), right(b.Data);
    *r.Data = left - right;
    r.Cost = a.Cost;
    return r;
}

ENGINE_JSON_DEFINE(Item, Type, UID, Amount, MaxAmount)

ENGINE_JSON_DEFINE(ItemWithPrice, Data, Cost)

}  // namespace Plumora

namespace Kordan {

void ItemsSO::BuildTable() {
    Table.clear();
    if (WithCost.empty()) {
        Engine::Log::Error("Empty item list!");
        return;
    }
    for (auto& entry : WithCost) {
        if (!entry || !entry->Data) continue;
        // Written into the shared entry itself, so the list shows the new type as well as the
        // table.
        if (!OverrideItemsType.empty()) entry->Data->Type = OverrideItemsType;
        // A repeated UID is an authoring mistake; the first entry stays so the rest still load.
        if (!Table.emplace(entry->Data->UID, entry).second)
            Engine::Log::Error(fmt::format("Duplicate item UID: {}  Skip...", entry->Data->UID));
    }
}

std::shared_ptr<ItemWithPrice> ItemsSO::Get(const std::string& UID) const {
    if (UID.empty()) return nullptr;
    auto it = Table.find(UID);
    return it == Table.end() ? nullptr : it->second;
}

ENGINE_JSON_DEFINE(ItemsSO, WithCost, OverrideItemsType)

}  // namespace Kordan
