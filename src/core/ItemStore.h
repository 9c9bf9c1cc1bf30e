// ItemStore: the inventory. Items grouped by type, then by UID, with add, remove, has and get,
// and an event raised after every change.
//
// Rules:
// - Every stored item is the store's own copy; adding never keeps the caller's object, and
//   Data[t][u] always holds an item whose Type is t and UID is u.
// - Getters hand out the stored objects themselves: changing one changes the store.
// - Nothing throws: unknown entries answer nullptr, Remove and Has answer false.
// - Types and UIDs keep the order in which they first arrived (the inventory shows them so).
// - MaxAmount is never enforced; amounts only add up.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/ordered_map.hpp>

#include "core/Item.h"
#include "engine/core/Event.h"

namespace Plumora {

class ItemStore {
public:
    using UIDMap = nlohmann::ordered_map<std::string, ItemPtr>;
    using TypeMap = nlohmann::ordered_map<std::string, UIDMap>;

    // The stored items; created on the first add. Saved.
    std::optional<TypeMap> Data;
    // (stored item after the change, change of its amount, whether the change is instant).
    // Not saved and not copied with the store.
    Engine::Event<ItemPtr, int, bool> EventOnItemChanged;

    ItemStore() = default;
    // Copies are deep (new items) and start without subscribers.
    ItemStore(const ItemStore& other);
    ItemStore& operator=(const ItemStore& other);
    ItemStore(ItemStore&& other) noexcept : Data(std::move(other.Data)) {}
    ItemStore& operator=(ItemStore&& other) noexcept;

    // Adds a copy of the item, or its amount to the stored one; nothing for no item.
    void Add(const ItemPtr& ItemToAdd, bool bInstant = false);
    void Add(const ItemList& Items, bool bInstant = false);
    void Add(const std::optional<ItemList>& Items, bool bInstant = false);

    // The items of one type, or nullptr.
    UIDMap* Get(const std::string& Type);
    const UIDMap* Get(const std::string& Type) const;
    ItemPtr Get(const ItemPtr& I) const;
    ItemPtr Get(const std::string& Type, const std::string& UID) const;

    // Removes Amount of an item. Remained is the shortfall when the store holds too little
    // (nothing is removed, false), or the amount left in the store after a removal (true).
    bool Remove(const std::string& Type, const std::string& UID, int Amount, ItemPtr& Remained, bool bInstant = false,
                bool bRemoveIfZero = true);
    // The same with I's type, UID and amount; no I gives false and no Remained.
    bool Remove(const ItemPtr& I, ItemPtr& Remained, bool bInstant = false, bool bRemoveIfZero = true);
    // Removes each (instant), collecting each Remained in order (nullptr for a missing item).
    void Remove(const ItemList& ItemsToRemove, ItemList& RemainedItems, bool bRemoveIfZero = true);

    // The store holds at least Amount of the item (0 of a stored item is true).
    bool Has(const ItemPtr& I) const;
    bool Has(const std::string& Type, const std::string& UID, int Amount) const;

    // Empties the store; the map itself stays.
    void Clear();
};

void to_json(Engine::Json& j, const ItemStore& s);
void json_write(Engine::JsonWriter& w, const ItemStore& s);
void from_json(const Engine::Json& j, ItemStore& s);

}  // namespace Plumora

namespace Kordan {
using Plumora::ItemStore;
}  // namespace Kordan
