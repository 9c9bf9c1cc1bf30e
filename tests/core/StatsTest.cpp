/*
 * Tests the named numbers, texts and times a player gathers, both in the bare FStats record and in
 * the Stats component that loads and saves it. BeginPlay reads the record under a key or starts a
 * new one; setters change it in memory, and Save puts it in the store. Numbers are held as floats,
 * so integer stats go through rounding and limits on their way in and out.
 */
#include <gtest/gtest.h>

#include "core/Persistence.h"
#include "core/Stats.h"
#include "support/SavesFixture.h"

using namespace Plumora;
using Engine::LogLevel;

class StatsTest : public TestSupport::SavesFixture {
protected:
    // Each call makes a fresh object and component, so a second one can know earlier values only
    // from the store.
    Stats* NewStats() { return Engine::GameObject::Create("User")->AddComponent<Stats>(); }
};

TEST_F(StatsTest, NewRecordAndFirstSave) {
    auto* s = NewStats();
    s->BeginPlay("DefaultStatsSaveKey");
    EXPECT_TRUE(Logged(LogLevel::Warning, "New stats!"));
    EXPECT_EQ(s->Get_INT("TotalCombats"), 0);
    EXPECT_EQ(s->Get_INT("TotalWins"), 0);
    EXPECT_EQ(s->Get_FLOAT("SomeNumber"), 123.f);
    EXPECT_EQ(s->Get_STR("DateTime_Created"), "12/23/2026 10:00:00");

    s->Set_INT("TotalCombats", 1);
    s->Save();
    EXPECT_TRUE(Engine::Prefs::HasKey("DefaultStatsSaveKey_cr"));
    std::string stored =
        XOREncryption::Decrypt(Engine::Prefs::GetString("DefaultStatsSaveKey_cr"), Persistence::CryptoKey());
    // TotalWins was read above but is not in the text: asking for an absent stat gives 0 without
    // creating it. Whole floats are written with ".0".
    EXPECT_EQ(stored, R"({"FloatData":{"SomeNumber":123.0,"TotalCombats":1.0},)"
                      R"("StringData":{"DateTime_Created":"12/23/2026 10:00:00"}})");

    // Drops the first component's "New stats!" line, which would otherwise make the check below
    // fail.
    log->Clear();
    auto* again = NewStats();
    again->BeginPlay("DefaultStatsSaveKey");
    EXPECT_FALSE(Logged(LogLevel::Warning, "New stats!"));
    EXPECT_EQ(again->Get_INT("TotalCombats"), 1);
    EXPECT_EQ(again->Get_FLOAT("SomeNumber"), 123.f);
}

TEST_F(StatsTest, IntegersRoundHalvesToEven) {
    auto* s = NewStats();
    s->BeginPlay("k");
    EXPECT_EQ(s->Set_INT("a", 7), 7);
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -0.5 gives 0. Other values
    // go to the nearest integer, so -2.6 gives -3.
    struct Case {
        float stored;
        int read;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.49f, 1}, {-2.6f, -3}};
    for (auto& c : cases) {
        s->Set_FLOAT("a", c.stored);
        EXPECT_EQ(s->Get_INT("a"), c.read) << c.stored;
    }
    EXPECT_EQ(s->Set_INT("big", 16777216), 16777216);
    // A float has 24 bits of precision, so above 2^24 = 16777216 odd integers cannot be held, and
    // the setter returns what was really stored.
    EXPECT_EQ(s->Set_INT("big", 16777217), 16777216);  // beyond a float's exact integers
}

TEST_F(StatsTest, EmptyNamesAndMissingRecord) {
    FStats f;
    EXPECT_EQ(f.SetFloatStat("", 5), 0.f);
    EXPECT_EQ(f.SetStringStat("", "x"), "");
    // A refused name must not create the map either, or the saved text would change from null to
    // {}.
    EXPECT_FALSE(f.FloatData.has_value());
    EXPECT_FALSE(f.StringData.has_value());
    EXPECT_EQ(f.GetFloat("nope"), 0.f);
    EXPECT_EQ(f.GetString("nope"), "");
    // An absent stat counts as 0, so the first step gives 2 and the second 5.
    EXPECT_EQ(f.DeltaStat("w", 2), 2.f);
    EXPECT_EQ(f.DeltaStat("w", 3), 5.f);

    // Without BeginPlay there is no record: setters return zero or empty values and keep nothing.
    auto* s = NewStats();  // never started: no record
    EXPECT_EQ(s->Set_INT("a", 3), 0);
    EXPECT_EQ(s->Get_INT("a"), 0);
    EXPECT_EQ(s->Set_FLOAT("a", 3), 0.f);
    EXPECT_EQ(s->Set_STRING("a", "x"), "");
    EXPECT_TRUE(s->Set_DT("a", Engine::DateTime(2020, 1, 2)).IsZero());
    EXPECT_TRUE(s->Get_DT("a").IsZero());
}

TEST_F(StatsTest, DateTimesRoundTripAsText) {
    auto* s = NewStats();
    s->BeginPlay("k");
    Engine::DateTime when(2025, 3, 4, 5, 6, 7);
    EXPECT_EQ(s->Set_DT("Last", when), when);
    EXPECT_EQ(s->Get_DT("Last"), when);
    // Times are kept as text stats, so any text can stand there; one that does not parse gives a
    // zero time, like a missing stat.
    s->Set_STRING("Bad", "not a date");
    EXPECT_TRUE(s->Get_DT("Bad").IsZero());
    EXPECT_TRUE(s->Get_DT("Missing").IsZero());
}

TEST_F(StatsTest, UnreadableSaveGivesNewStats) {
    Engine::Prefs::SetString("k_cr", "%%% not base64");
    auto* s = NewStats();
    s->BeginPlay("k");
    EXPECT_TRUE(Logged(LogLevel::Warning, "New stats!"));
    EXPECT_GE(log->Count(LogLevel::Error), 1);
    EXPECT_EQ(s->Get_FLOAT("SomeNumber"), 123.f);
}

TEST_F(StatsTest, JsonKeepsShortFloatsAndNulls) {
    FStats f;
    EXPECT_EQ(Engine::JsonText(Engine::Json(f)), R"({"FloatData":null,"StringData":null})");
    // Widened to double, 0.1f is about 0.10000000149. The short text 0.1 is enough, because it
    // reads back as the same float.
    f.SetFloatStat("a", 0.1f);
    auto text = Engine::JsonText(Engine::Json(f));
    EXPECT_EQ(text, R"({"FloatData":{"a":0.1},"StringData":null})");
    auto back = Engine::Json::parse(text).get<FStats>();
    EXPECT_EQ(back.GetFloat("a"), 0.1f);
}

// Limits depend on the stat: TotalCombats and WinsTillReward stop at 0 from below, while Other may
// go down to -16777216. Upwards, TotalWins stops at 16777216, the last of a float's exact
// integers. 1e300 does not fit a float and is logged as 3e+38, so it is cut once before the stat's
// own limit applies.
TEST_F(StatsTest, SavedNumbersOutOfRangeAreClampedBeforeUse) {
    struct Case {
        const char* json;
        const char* stat;
        int read;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"FloatData":{"TotalCombats":-1e30}})", "TotalCombats", 0,
         "Saved stat TotalCombats = -1e+30 is out of range; using 0"},
        {R"({"FloatData":{"TotalWins":1e300}})", "TotalWins", 16777216,
         "Saved stat TotalWins = 3e+38 is out of range; using 16777216"},
        {R"({"FloatData":{"WinsTillReward":-2}})", "WinsTillReward", 0,
         "Saved stat WinsTillReward = -2 is out of range; using 0"},
        {R"({"FloatData":{"Other":-5e9}})", "Other", -16777216,
         "Saved stat Other = -5000000000 is out of range; using -16777216"},
        {R"({"FloatData":{"TotalCombats":10}})", "TotalCombats", 10, nullptr},
    };
    for (const auto& c : cases) {
        Engine::Prefs::SetString("DefaultStatsSaveKey_cr", XOREncryption::Encrypt(c.json, Persistence::CryptoKey()));
        log->Clear();
        auto* s = NewStats();
        s->BeginPlay("DefaultStatsSaveKey");
        EXPECT_EQ(s->Get_INT(c.stat), c.read) << c.json;
        if (c.logged)
            EXPECT_TRUE(Logged(LogLevel::Warning, c.logged)) << c.json;
        else
            EXPECT_EQ(log->Count(LogLevel::Warning), 0) << c.json;
    }
}
