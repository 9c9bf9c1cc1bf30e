/*
 * Exercises a store of named amounts that have no fixed size limit: adding, removing, comparing
 * and scaling them. Changes are reported through an event with the new amount and the signed
 * difference. Wrong input is answered with false and leaves the store usable.
 */
#include <gtest/gtest.h>

#include "core/BigNumStore.h"
#include "support/EngineFixture.h"

using namespace Plumora;

class BigNumStoreTest : public TestSupport::EngineFixture {};

TEST_F(BigNumStoreTest, AmountsBeyondSixtyFourBits) {
    BigNumStore s;
    BigInt huge("123456789012345678901234567890123456789");
    std::vector<std::pair<BigInt, BigInt>> events;
    s.EventOnBigNumChange.Add([&](BigNumPtr cur, BigNumPtr delta) { events.push_back({cur->Amount, delta->Amount}); });

    auto n = std::make_shared<BigNum>("Gold", huge);
    EXPECT_TRUE(s.Add(n));
    EXPECT_NE(s.Get("Gold"), n);  // stores a copy
    EXPECT_TRUE(s.Add(n));
    EXPECT_EQ(s.Get("Gold")->Amount, huge * 2);
    // Has asks for at least the given amount: exactly twice the number is enough, and one more is
    // not.
    EXPECT_TRUE(s.Has(std::make_shared<BigNum>("Gold", huge * 2)));
    EXPECT_FALSE(s.Has(std::make_shared<BigNum>("Gold", huge * 2 + 1)));

    EXPECT_TRUE(s.Remove(std::make_shared<BigNum>("Gold", huge * 3)));
    EXPECT_EQ(s.Get("Gold")->Amount, -huge);  // may go below zero
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].first, -huge);
    // A removal reports its difference as negative: 2 times the number less 3 times leaves minus
    // 1, with a difference of minus 3.
    EXPECT_EQ(events[2].second, -huge * 3);
}

TEST_F(BigNumStoreTest, BadInputAnswersFalse) {
    BigNumStore s;
    EXPECT_FALSE(s.Remove(std::make_shared<BigNum>("Gold", 1)));  // no store yet
    EXPECT_FALSE(s.Add(nullptr));
    EXPECT_FALSE(s.Add(std::make_shared<BigNum>("", 1)));
    EXPECT_TRUE(s.Add(std::make_shared<BigNum>("Gold", 1)));
    EXPECT_FALSE(s.Remove(std::make_shared<BigNum>("Gems", 1)));
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "Unable remove BigNum -> there is no such number!"));
    EXPECT_FALSE(s.Has(nullptr));
    auto unknown = s.Get("Gems");
    EXPECT_EQ(unknown->UID, "Gems");
    EXPECT_EQ(unknown->Amount, 0);
    EXPECT_EQ(s.BigData->count("Gems"), 0u);  // not stored
}

TEST_F(BigNumStoreTest, ApplyCoefRoundsToHundredths) {
    struct Case {
        const char* amount;
        float coef;
        const char* result;
    } cases[] = {
        {"1000", 1.5f, "1500"},
        {"1000", 1.234f, "1230"},
        {"1000", 0.125f, "120"},  // 12.5 hundredths round to even 12
        {"7", 0.5f, "3"},         // integer division
        {"-7", 0.5f, "-3"},       // toward zero
        {"100000000000000000000000", 2.f, "200000000000000000000000"},
    };
    for (auto& c : cases) {
        BigNum n("x", BigInt(c.amount));
        // The coefficient is first rounded to whole hundredths, then multiplied and divided by
        // 100: 1.234 becomes 123, and 1000 times 123 over 100 is 1230. For 7 and 0.5 it is 350
        // over 100, cut to 3.
        n.ApplyCoef(c.coef);
        EXPECT_EQ(n.Amount, BigInt(c.result)) << c.amount << " x " << c.coef;
    }
}
