/*
 * Keeps big numbers by UID in a map that the first Add creates. Add and Remove change the stored
 * object in place and then announce it together with the change. Has reads through Get, so an
 * unknown UID counts as 0.
 */
#include "core/BigNumStore.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Plumora {

// Only the coefficient is rounded, to whole hundredths, so the amount stays an exact integer: 7
// with Coef 1.5 gives 7 * 150 / 100 = 10.
void BigNum::ApplyCoef(float Coef) { Amount = Amount * Engine::RoundToInt(static_cast<double>(Coef) * 100.0) / 100; }

BigNumPtr BigNumStore::Get(const std::string& UID) const {
    if (BigData) {
        auto it = BigData->find(UID);
        // This is the stored object, not a copy: changing it changes the store without an event.
        if (it != BigData->end()) return it->second;
    }
    return std::make_shared<BigNum>(UID, 0);
}

bool BigNumStore::Add(const BigNumPtr& n) {
    if (!n || n->UID.empty()) return false;
    if (!BigData) BigData.emplace();
    BigNumPtr stored;
    auto it = BigData->find(n->UID);
    if (it == BigData->end()) {
        // Storing a copy keeps later changes to the caller's n out of the store.
        stored = std::make_shared<BigNum>(*n);
        (*BigData)[n->UID] = stored;
    } else {
        stored = it->second;
        stored->Amount += n->Amount;
    }
    EventOnBigNumChange.Invoke(stored, n);
    return true;
}

bool BigNumStore::Remove(const BigNumPtr& n) {
    if (!n || n->UID.empty() || !BigData) return false;
    auto it = BigData->find(n->UID);
    if (it == BigData->end()) {
        Engine::Log::Error("Unable remove BigNum -> there is no such number!");
        return false;
    }
    BigNumPtr stored = it->second;
    stored->Amount -= n->Amount;
    // The change is a decrease, so the event carries the negated amount.
    EventOnBigNumChange.Invoke(stored, std::make_shared<BigNum>(n->UID, -n->Amount));
    return true;
}

bool BigNumStore::Has(const BigNumPtr& n) const {
    if (!n) return false;
    return Get(n->UID)->Amount >= n->Amount;
}

}  // namespace Plumora
