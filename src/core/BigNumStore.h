// BigNumStore: named numbers of arbitrary size (Boost.Multiprecision cpp_int), with add,
// remove, has and a change event. No game flow uses it; it belongs to the framework.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "engine/core/Event.h"

namespace Plumora {

using BigInt = boost::multiprecision::cpp_int;

struct BigNum {
    std::string UID;
    BigInt Amount = 0;

    BigNum() = default;
    BigNum(std::string UID_, BigInt Amount_) : UID(std::move(UID_)), Amount(std::move(Amount_)) {}

    // Amount × round(Coef × 100) / 100, integer division (toward zero); halves round to even.
    void ApplyCoef(float Coef);
};
using BigNumPtr = std::shared_ptr<BigNum>;

class BigNumStore {
public:
    std::optional<std::map<std::string, BigNumPtr>> BigData;
    // (stored number after the change, the change).
    Engine::Event<BigNumPtr, BigNumPtr> EventOnBigNumChange;

    // The stored number, or a new one with that UID and amount 0 (not stored).
    BigNumPtr Get(const std::string& UID) const;
    // False for no number or an empty UID; otherwise adds (storing a copy when new).
    bool Add(const BigNumPtr& n);
    // Subtracts n (the result may go below zero); false for no number, an empty UID, an
    // empty store, or an unknown UID ("Unable remove BigNum -> there is no such number!").
    bool Remove(const BigNumPtr& n);
    // The stored amount (0 when not stored) is at least n's amount.
    bool Has(const BigNumPtr& n) const;
};

}  // namespace Plumora

namespace Kordan {
using Plumora::BigNum;
using Plumora::BigNumStore;
}  // namespace Kordan
