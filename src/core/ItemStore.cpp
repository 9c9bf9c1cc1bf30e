/*
 * Keeps counted items in a two-level map, type then UID, and converts it to and from JSON. Add and
 * Remove change the map or the stored item first and raise the event afterwards, so handlers see
 * the new amount. Handlers may change the store in turn, which is why Remove looks its entry up
 * again after the event. Loading rebuilds the map directly and raises no event.
 */
#include "core/ItemStore.h"
#include "engine/core/Json.h"

#include <fmt/format.h>
#include <algorithm>
#include <climits>

#include "core/Bounds.h"

namespace Plumora {
namespace {
ItemStore::TypeMap DeepCopy(const ItemStore::TypeMap& src) {
    ItemStore::TypeMap out;
    for (auto& [type, uids] : src) {
        // Created before the inner loop, so a type without items is still present in the copy.
        auto& dst = out[type];
        for (auto& [uid, item] : uids) dst[uid] = Item::Clone(item);
    }
    return out;
}
}  // namespace

ItemStore::ItemStore(const ItemStore& other) {
    if (other.Data) Data = DeepCopy(*other.Data);
}

// Only the items are replaced: this store's own subscribers stay, and the other store's are not
// taken over.
ItemStore& ItemStore::operator=(const ItemStore& other) {
    if (this != &other) {
        if (other.Data)
            Data = DeepCopy(*other.Data);
        else
            Data.reset();
    }
    return *this;
}

ItemStore& ItemStore::operator=(ItemStore&& other) noexcept {
    Data = std::move(other.Data);
    return *this;
}

void ItemStore::Add(const ItemPtr& ItemToAdd, bool bInstant) {
    if (!ItemToAdd) return;
    if (!Data) Data.emplace();
    // Copied before anything changes, because the argument may be the stored object itself, as
    // handed out by Get. Adding a stored 5 to itself then gives 10 and still reports a change of
    // 5.
    auto copy = std::make_shared<Item>(*ItemToAdd);
    ItemPtr stored;
    auto t = Data->find(copy->Type);
    if (t == Data->end()) {
        (*Data)[copy->Type][copy->UID] = copy;
        stored = copy;
    } else {
        auto u = t->second.find(copy->UID);
        if (u == t->second.end()) {
            t->second[copy->UID] = copy;
            stored = copy;
        } else {
            // An entry of the map is never empty: every path that stores one stores an item.
            // Saturates rather than overflows: amounts come from saves and configurations.
            const long long sum = static_cast<long long>(u->second->Amount) + copy->Amount;
            // 2147483000 plus 1000 would be 2147484000 and is held at 2147483647. The stored
            // MaxAmount stays as it was first added.
            u->second->Amount = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
            stored = u->second;
        }
    }
    EventOnItemChanged.Invoke(stored, copy->Amount, bInstant);
}

void ItemStore::Add(const ItemList& Items, bool bInstant) {
    for (auto& i : Items) Add(i, bInstant);
}

void ItemStore::Add(const std::optional<ItemList>& Items, bool bInstant) {
    if (Items) Add(*Items, bInstant);
}

// The pointer leads into a vector-backed map, so adding or erasing a type can invalidate it. Don't
// keep it across such a change.
ItemStore::UIDMap* ItemStore::Get(const std::string& Type) {
    if (Type.empty() || !Data) return nullptr;
    auto t = Data->find(Type);
    return t == Data->end() ? nullptr : &t->second;
}

// The cast is sound because the other overload only reads.
const ItemStore::UIDMap* ItemStore::Get(const std::string& Type) const {
    return const_cast<ItemStore*>(this)->Get(Type);
}

ItemPtr ItemStore::Get(const ItemPtr& I) const { return I ? Get(I->Type, I->UID) : nullptr; }

ItemPtr ItemStore::Get(const std::string& Type, const std::string& UID) const {
    if (UID.empty()) return nullptr;
    auto* uids = Get(Type);
    if (!uids) return nullptr;
    auto u = uids->find(UID);
    return u == uids->end() ? nullptr : u->second;
}

bool ItemStore::Remove(const std::string& Type, const std::string& UID, int Amount, ItemPtr& Remained, bool bInstant,
                       bool bRemoveIfZero) {
    // Filled in before the lookup, so for an unknown item the whole requested amount is the
    // shortfall. With 5 stored, asking for 8 leaves 3 here and returns false; asking for 3 leaves
    // 2 and returns true.
    Remained = Item::Make(Type, UID, Amount, 0);
    ItemPtr stored = Get(Type, UID);
    if (!stored) return false;
    if (stored->Amount < Amount) {
        Remained->Amount = Amount - stored->Amount;
        return false;
    }
    stored->Amount -= Amount;
    // Taken before the event, so a handler that changes the amount does not alter what the caller
    // is told.
    Remained->Amount = stored->Amount;
    EventOnItemChanged.Invoke(stored, -Amount, bInstant);
    // The amount is read again after the event: an item that a handler has refilled stays.
    if (bRemoveIfZero && stored->Amount == 0) {
        // The event's handlers may have changed the store: look the entry up again.
        if (auto* uids = Get(Type)) {
            uids->erase(UID);
            // An emptied type goes too, so Get(Type) answers nullptr rather than an empty group.
            if (uids->empty()) Data->erase(Type);
        }
    }
    return true;
}

bool ItemStore::Remove(const ItemPtr& I, ItemPtr& Remained, bool bInstant, bool bRemoveIfZero) {
    if (!I) {
        Remained = nullptr;
        return false;
    }
    return Remove(I->Type, I->UID, I->Amount, Remained, bInstant, bRemoveIfZero);
}

void ItemStore::Remove(const ItemList& ItemsToRemove, ItemList& RemainedItems, bool bRemoveIfZero) {
    // A failed removal neither stops the rest nor undoes earlier ones. Results are appended to
    // whatever RemainedItems already holds.
    for (auto& i : ItemsToRemove) {
        ItemPtr remained;
        Remove(i, remained, true, bRemoveIfZero);
        RemainedItems.push_back(remained);
    }
}

bool ItemStore::Has(const ItemPtr& I) const { return I && Has(I->Type, I->UID, I->Amount); }

bool ItemStore::Has(const std::string& Type, const std::string& UID, int Amount) const {
    ItemPtr stored = Get(Type, UID);
    return stored && stored->Amount >= Amount;
}

void ItemStore::Clear() {
    // The map stays engaged, so to_json writes a cleared store as an empty object and one that was
    // never filled as null.
    if (Data) Data->clear();
}

void to_json(Engine::Json& j, const ItemStore& s) {
    j = Engine::Json::object();
    if (!s.Data) {
        j["Data"] = nullptr;
        return;
    }
    Engine::Json data = Engine::Json::object();
    for (auto& [type, uids] : *s.Data) {
        Engine::Json byUid = Engine::Json::object();
        for (auto& [uid, item] : uids) byUid[uid] = item;
        data[type] = std::move(byUid);
    }
    j["Data"] = std::move(data);
}

// Writes the same single Data field through a writer instead of building a tree; a change of
// layout has to be made in to_json and from_json as well.
void json_write(Engine::JsonWriter& w, const ItemStore& s) {
    w.BeginObject();
    w.Field("Data", s.Data);
    w.EndObject();
}

void from_json(const Engine::Json& j, ItemStore& s) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for ItemStore", &j);
    // Checked before the reset, so a value of the wrong kind leaves the store as it was. An error
    // found further down leaves it partly filled.
    s.Data.reset();
    auto it = j.find("Data");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw Engine::Json::type_error::create(302, "expected an object for ItemStore.Data", &*it);
    s.Data.emplace();
    for (auto& [type, uids] : it->items()) {
        if (!uids.is_object()) throw Engine::Json::type_error::create(302, "expected an object of items", &uids);
        // This reference stays valid through the inner loop because no other type is added there.
        auto& dst = (*s.Data)[type];
        for (auto& [uid, item] : uids.items()) {
            // Skipping nulls keeps the rule Add depends on when it dereferences an entry without a
            // check.
            if (item.is_null()) continue;
            auto p = item.get<ItemPtr>();
            // The keys are the item's identity; a hand-edited save cannot break that.
            p->Type = type;
            p->UID = uid;
            p->Amount =
                Bounds::Clamp(p->Amount, 0, Bounds::MaxItemAmount, fmt::format("Saved amount of {}/{}", type, uid));
            dst[uid] = p;
        }
    }
}

}  // namespace Plumora
