// Items: the typed, named counter behind every reward, price, inventory entry, part stat
// and progress value, the priced entry of a configuration list, and the list asset itself.
//
// Rules:
// - Items are shared by reference (ItemPtr); an empty pointer is "no item".
// - Identity is the pair (Type, UID), compared as exact, case-sensitive strings.
// - MaxAmount is a second number whose meaning belongs to the user of the item (the upper end
//   of a random amount, a progress target, seconds of an opening condition, a slot number);
//   nothing here enforces it.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "engine/core/JsonFwd.h"

namespace Plumora {

struct Item;
using ItemPtr = std::shared_ptr<Item>;
using ItemList = std::vector<ItemPtr>;

struct Item {
    std::string Type;
    std::string UID;
    int Amount = 0;
    int MaxAmount = 0;

    Item() = default;
    Item(std::string Type, std::string UID, int Amount = 0, int MaxAmount = 0);
    // A copy of other's four fields; an empty item when there is no other.
    explicit Item(const ItemPtr& other);

    static ItemPtr Make(std::string Type, std::string UID, int Amount = 0, int MaxAmount = 0) {
        return std::make_shared<Item>(std::move(Type), std::move(UID), Amount, MaxAmount);
    }
    // A new item with the same fields, or nullptr for no item.
    static ItemPtr Clone(const ItemPtr& other) { return other ? std::make_shared<Item>(*other) : nullptr; }

    // "Item: Type/UID [Amount/MaxAmount]".
    std::string ToString() const;
};

// A copy of the left item with both Amount and MaxAmount added or subtracted.
Item operator+(const Item& a, const Item& b);
Item operator-(const Item& a, const Item& b);
// The item's text form; empty for no item.
std::string ToString(const ItemPtr& item);

ENGINE_JSON_DECLARE(Item)

// Both present, I1's type and I2's UID non-empty, types and UIDs equal.
bool TypeUIDEqual(const ItemPtr& I1, const ItemPtr& I2);
// The first list item TypeUIDEqual to Other; nullptr for no list, no Other or no match.
ItemPtr GetFirstWithTypeUID(const ItemList* list, const ItemPtr& Other);
inline ItemPtr GetFirstWithTypeUID(const ItemList& list, const ItemPtr& Other) {
    return GetFirstWithTypeUID(&list, Other);
}
// Present, with a non-empty type equal to "LootBox".
bool IsLootBox(const ItemPtr& I);

// An item with an optional price.
struct ItemWithPrice {
    ItemPtr Data;
    ItemPtr Cost;  // may be absent

    ItemWithPrice() = default;
    // Data = (Type, UID, Amount, 0), no Cost.
    ItemWithPrice(std::string Type, std::string UID, int Amount);
    // Deep copy: Data and (when present) Cost are new items.
    ItemWithPrice(const ItemWithPrice& other);
    ItemWithPrice& operator=(const ItemWithPrice& other);
    ItemWithPrice(ItemWithPrice&&) noexcept = default;
    ItemWithPrice& operator=(ItemWithPrice&&) noexcept = default;

    // "Item: Type/UID [Amount/MaxAmount]" of Data; the parts are empty without Data.
    std::string ToString() const;
};

// A copy of the left with Data.Amount and Data.MaxAmount added or subtracted; Cost is the left's.
ItemWithPrice operator+(const ItemWithPrice& a, const ItemWithPrice& b);
ItemWithPrice operator-(const ItemWithPrice& a, const ItemWithPrice& b);

ENGINE_JSON_DECLARE(ItemWithPrice)

}  // namespace Plumora

namespace Kordan {
using Plumora::Item;
using Plumora::ItemList;
using Plumora::ItemPtr;
using Plumora::ItemWithPrice;

// A configuration asset listing items with optional prices, indexed by UID once loaded.
class ItemsSO {
public:
    std::vector<std::shared_ptr<ItemWithPrice>> WithCost;
    std::string OverrideItemsType;  // when set, every entry's Data.Type is overwritten with it

    // Builds the UID index (run once the asset is read). An empty or missing list logs
    // "Empty item list!"; a repeated UID logs an error and the first entry is kept.
    void BuildTable();
    // The entry for a non-empty known UID, else nullptr.
    std::shared_ptr<ItemWithPrice> Get(const std::string& UID) const;

private:
    std::map<std::string, std::shared_ptr<ItemWithPrice>> Table;
};

ENGINE_JSON_DECLARE(ItemsSO)

}  // namespace Kordan
