/*
 * Checks how game values reach the preference store and come back: scrambled text under a "_cr"
 * key, a key made of a stored id plus a configured suffix, and defaults when a read fails. Each
 * test starts with that suffix set, acts through Persistence, then looks at Prefs, the log and the
 * player notices to see what really happened. Later tests swap in an SQLite store to bring about
 * failed writes and count successful ones. State carries over within a test, so the order of
 * saves, log clearing and TakePlayerNotices calls matters.
 */
#include <gtest/gtest.h>

#include "core/Persistence.h"
#include "support/EngineFixture.h"

#include <functional>
#include <vector>

using namespace Engine;
using Plumora::Persistence;

namespace {
// A record that can hold another of its own kind, so one save covers text, number, nested record
// and null pointer. The member order in ENGINE_JSON is the order in the stored text, which the
// round-trip test compares literally.
struct Sample {
    std::string Name;
    int Count = 0;
    std::shared_ptr<Sample> Next;
};
ENGINE_JSON(Sample, Name, Count, Next)
}  // namespace

class PersistenceTest : public TestSupport::EngineFixture {
protected:
    // Saving is refused while no suffix is accepted, so a failure here stops the test at once
    // instead of showing up later as missing keys.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(Persistence::SetKeySuffix("Kx7#mQ2!vR9"));
    }
};

TEST_F(PersistenceTest, CryptoKeyIsAStableGuidPlusTheSuffix) {
    std::string key = Persistence::CryptoKey();
    std::string id = Prefs::GetString("MB280XGHJ");
    // The id has the 8-4-4-4-12 GUID layout: 32 digits and 4 dashes make 36. Index 8 is the first
    // dash, and index 14 (8+1+4+1) is the version digit, 4 for a random GUID.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(id, [&] {
        std::string l = id;
        for (auto& c : l) c = static_cast<char>(std::tolower(c));
        return l;
    }());
    EXPECT_EQ(key, id + "Kx7#mQ2!vR9");
    // A second call has to give the same key, or values saved earlier in the run could no longer
    // be decrypted.
    EXPECT_EQ(Persistence::CryptoKey(), key);
}

TEST_F(PersistenceTest, SuffixMustBeElevenPrintableCharacters) {
    // The 5- and 12-character texts fail on length. The last one has the right length of eleven,
    // but one of its characters is a tab, which is not printable.
    for (const char* bad : {"", "short", "twelve chars", "tab\there!!!"})
        EXPECT_FALSE(Persistence::SetKeySuffix(bad)) << bad;
    // SetUp had already configured a good suffix, so this also shows that a refused suffix does
    // not leave the earlier one in force.
    EXPECT_EQ(Persistence::CryptoKey(), "");
    Persistence::SaveEncrypted("K", 5);
    EXPECT_FALSE(Prefs::HasKey("K_cr"));  // never written with a wrong key
    EXPECT_TRUE(Logged(LogLevel::Error, "No save key is configured; K was not saved"));
}

TEST_F(PersistenceTest, ScrambledRoundTripUnderTheCrKey) {
    auto s = std::make_shared<Sample>(Sample{"a", 2, std::make_shared<Sample>(Sample{"b", 3, nullptr})});
    Persistence::SaveEncrypted("Rec", s);
    ASSERT_TRUE(Prefs::HasKey("Rec_cr"));
    EXPECT_FALSE(Prefs::HasKey("Rec"));
    // Decrypting by hand pins the stored form: compact JSON in member order, the nested record
    // written inline and a null pointer as null. Saves already on disk depend on this text.
    EXPECT_EQ(Plumora::XOREncryption::Decrypt(Prefs::GetString("Rec_cr"), Persistence::CryptoKey()),
              R"({"Name":"a","Count":2,"Next":{"Name":"b","Count":3,"Next":null}})");
    auto back = Persistence::GetEncrypted<std::shared_ptr<Sample>>("Rec", nullptr);
    ASSERT_TRUE(back && back->Next);
    EXPECT_EQ(back->Next->Name, "b");
    EXPECT_EQ(Persistence::GetEncrypted<int>("Absent", 42), 42);
}

// With no "_cr" value present, the read falls back to plain JSON under the bare key. A member the
// record does not know is ignored, and Next may be missing. The next save stores the scrambled
// form and removes the plain one, so the last read here can only come from the scrambled value.
TEST_F(PersistenceTest, LegacyPlainValueIsReadAndTheNextSaveMigratesIt) {
    Prefs::SetString("Rec", R"({"Name":"old","Count":7,"Unknown":1})");
    auto old = Persistence::GetEncrypted<std::shared_ptr<Sample>>("Rec", nullptr);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Count, 7);
    Persistence::SaveEncrypted("Rec", old);
    EXPECT_FALSE(Prefs::HasKey("Rec"));
    EXPECT_EQ(Persistence::GetEncrypted<std::shared_ptr<Sample>>("Rec", nullptr)->Name, "old");
}

TEST_F(PersistenceTest, UnreadableValuesLogTheFailureAndGiveTheDefault) {
    // One way to damage a stored value. `logged` is the exact error text expected, or null where
    // only the presence of some text is checked.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* logged;
    };
    std::vector<Case> cases = {
        {"bad base64", [] { Prefs::SetString("Rec_cr", "%%%not base64%%%"); },
         "The input is not a valid Base64 text: its length is not a multiple of 4."},
        {"bad json",
         [] { Prefs::SetString("Rec_cr", Plumora::XOREncryption::Encrypt("{not json", Persistence::CryptoKey())); },
         nullptr},
        {"key lost",
         [] {
             // The key is built on the id kept in Prefs, so after the id is deleted the text
             // cannot be decrypted with the key it was saved under. The record is saved by value
             // but read through a pointer; both have the same JSON form.
             Persistence::SaveEncrypted("Rec", Sample{"x", 1, nullptr});
             Prefs::DeleteKey("MB280XGHJ");
         },
         nullptr},
    };
    for (auto& c : cases) {
        Prefs::DeleteAll();
        c.spoil();
        // Cleared after the damage is done, so the single error counted below comes from the read
        // alone.
        log->Clear();
        auto got = Persistence::GetEncrypted<std::shared_ptr<Sample>>("Rec", nullptr);
        EXPECT_EQ(got, nullptr) << c.name;
        ASSERT_EQ(log->Count(LogLevel::Error), 1) << c.name;
        if (c.logged) {
            EXPECT_EQ(log->Lines()[0].text, c.logged) << c.name;
        }
        EXPECT_FALSE(log->Lines()[0].text.empty()) << c.name;
    }
}

TEST_F(PersistenceTest, EmptyTextIsNotWritten) {
    // With no key written, a later read takes the same path as for an absent value and gives the
    // caller's default.
    Persistence::SaveEncryptedText("Rec", "");
    EXPECT_FALSE(Prefs::HasKey("Rec_cr"));
}

TEST_F(PersistenceTest, SettingsDefaults) {
    EXPECT_EQ(Persistence::Lang(), 0);
    // Lang() gives 0 when nothing is saved, so this call is what tells an unset language from a
    // stored one.
    EXPECT_FALSE(Persistence::IsHasSavedLang());
    EXPECT_EQ(Persistence::Vibration(), 0);
    EXPECT_EQ(Persistence::Sounds(), 1);
    EXPECT_EQ(Persistence::BGMusic(), 1);
    Persistence::SetLang(1);
    Persistence::SetSounds(0);
    EXPECT_TRUE(Persistence::IsHasSavedLang());
    EXPECT_EQ(Prefs::GetInt("Lang"), 1);
    // The fallback of -1 proves that the 0 was really stored; a missing key would give -1.
    EXPECT_EQ(Prefs::GetInt("SFXOnOff", -1), 0);
}

// The formats put the month first, so 4 July becomes 07/04. The flag chooses between a form with
// seconds and one without, and a text must be read with the flag it was written with: the trailing
// ":09" does not fit the minutes form, so that read gives a zero time and logs one error.
TEST_F(PersistenceTest, TimeStampsUseTheFixedFormats) {
    DateTime t(2026, 7, 4, 18, 5, 9);
    Persistence::SaveTimeToPersist("T1", t, true);
    Persistence::SaveTimeToPersist("T2", t, false);
    EXPECT_EQ(Prefs::GetString("T1"), "07/04/2026 18:05:09");
    EXPECT_EQ(Prefs::GetString("T2"), "07/04/2026 18:05");
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("T1", true), t);
    EXPECT_TRUE(Persistence::GetTimeFromPersist("", false).IsZero());
    EXPECT_FALSE(Logged(LogLevel::Error, "Error parsing Time!"));
    EXPECT_TRUE(Persistence::GetTimeFromPersist("07/04/2026 18:05:09", false).IsZero());  // seconds not expected
    EXPECT_EQ(log->Count(LogLevel::Error, "Error parsing Time!"), 1);
}

TEST_F(PersistenceTest, LastActiveTimeIsLocalMinutes) {
    // The fixture's clock stands at 10:00 UTC, so two hours of offset make the stored local time
    // 12:00. Seconds are not kept.
    clock->SetOffset(2 * 3600);
    EXPECT_TRUE(Persistence::IsFirstTimePlaying());
    Persistence::SetLastActiveTime();
    EXPECT_FALSE(Persistence::IsFirstTimePlaying());
    EXPECT_EQ(Prefs::GetString("LastActiveTime"), "12/23/2026 12:00");
}

// A visit counts when at least 30 minutes have passed since the last counted one. 10:20 is skipped
// and does not restart the wait: 10:30 is only 10 minutes after it, but 30 after 10:00, and so
// counts. Both counted visits fall in hour 10, giving 2 there.
TEST_F(PersistenceTest, VisitsCountOncePerHalfHour) {
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 11);  // nothing recorded
    auto visit = [&] { Persistence::AddVisitedTime(WallClock::Now()); };
    visit();                  // 10:00
    clock->Advance(20 * 60);  // 10:20: too soon
    visit();
    clock->Advance(10 * 60);  // 10:30: counts
    visit();
    auto w = Json::parse(Prefs::GetString("VisitedTime")).get<Persistence::VisitedTimesWrapper>();
    ASSERT_EQ(w.visitedTimes.size(), 24u);
    EXPECT_EQ(w.visitedTimes[10], 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the stored text.
    EXPECT_EQ(Prefs::GetString("VisitedTime").rfind("{\"visitedTimes\":[0,0,", 0), 0u);
}

// The answer is the index of the largest count, the earlier hour winning a tie: 8 and 20 both hold
// 3, so 8 is given. A short or empty list is accepted and gives an index from 0 up, while text
// that cannot be parsed gives 11, the same as nothing recorded.
TEST_F(PersistenceTest, MostVisitedHour) {
    struct Case {
        std::string stored;
        int hour;
    };
    std::vector<int> tie(24, 0);
    tie[8] = 3;
    tie[20] = 3;
    std::vector<Case> cases = {
        {Json{{"visitedTimes", tie}}.dump(), 8}, {R"({"visitedTimes":[5]})", 0},
        {R"({"visitedTimes":[]})", 0},           {"not json", 11},
        {R"({"visitedTimes":[0,0,0,4,1]})", 3},
    };
    for (auto& c : cases) {
        Prefs::SetString("VisitedTime", c.stored);
        EXPECT_EQ(Persistence::GetMostVisitedTime(), c.hour) << c.stored;
    }
}

// A stored list of two has no slot for hour 23. It has to grow to 24 entries before the count is
// added, and the counts already there must survive.
TEST_F(PersistenceTest, ShortHistogramIsWidenedBeforeCounting) {
    Prefs::SetString("VisitedTime", R"({"visitedTimes":[1,2]})");
    clock->Set(DateTime(2026, 1, 1, 23, 0, 0, 0, DateTime::Kind::Utc));
    Persistence::AddVisitedTime(WallClock::Now());
    auto w = Json::parse(Prefs::GetString("VisitedTime")).get<Persistence::VisitedTimesWrapper>();
    ASSERT_EQ(w.visitedTimes.size(), 24u);
    EXPECT_EQ(w.visitedTimes[0], 1);
    EXPECT_EQ(w.visitedTimes[23], 1);
}

TEST_F(PersistenceTest, AFailedSaveIsKeptToldOnceAndStoredAtTheNextSavePoint) {
    TestSupport::TempDir dir;
    auto owned = SqlitePrefsStore::Open(dir.File("prefs.db"));
    SqlitePrefsStore* store = owned.get();
    Prefs::Use(std::move(owned));
    ASSERT_TRUE(Persistence::SaveEncrypted("Stats", 1));
    // A full disk: two save points fail, the player hears of it once.
    ASSERT_TRUE(store->Exec("PRAGMA max_page_count = 1"));
    const std::string big(300000, 'p');
    EXPECT_FALSE(Persistence::SaveEncrypted("Profile", big));
    // The extra letter makes the two waiting values differ, so the reads at the end show that each
    // went back under its own key.
    EXPECT_FALSE(Persistence::SaveEncrypted("Garage", big + "g"));
    EXPECT_TRUE(Persistence::IsSavingFailing());
    // The line is logged at the first failure, when one value was waiting. The second failure adds
    // a value to the wait but does not repeat it.
    EXPECT_EQ(log->Count(LogLevel::Error, "Progress is not being saved: 1 values could not be written"), 1);
    EXPECT_EQ(Persistence::TakePlayerNotices(), std::vector<std::string>{"SID_NOTICE_SAVE_FAILED"});
    // Reads go to the store, not to the values still waiting, so the default comes back until a
    // save succeeds.
    EXPECT_EQ(Persistence::GetEncrypted<std::string>("Profile", "none"), "none");
    // Room again: the next save point stores its own value and everything that waited.
    ASSERT_TRUE(store->Exec("PRAGMA max_page_count = 1000000"));
    EXPECT_TRUE(Persistence::SaveEncrypted("Stats", 3));
    EXPECT_FALSE(Persistence::IsSavingFailing());
    EXPECT_TRUE(Logged(LogLevel::Info, "Progress is being saved again"));
    EXPECT_EQ(Persistence::GetEncrypted<std::string>("Profile", "none"), big);
    EXPECT_EQ(Persistence::GetEncrypted<std::string>("Garage", "none"), big + "g");
    EXPECT_EQ(Persistence::GetEncrypted<int>("Stats", 0), 3);
    // Taking the notices empties the list, and recovery adds none: it is only logged.
    EXPECT_TRUE(Persistence::TakePlayerNotices().empty());
}

TEST_F(PersistenceTest, AnUnreadableKeptRecordIsSetAsideAndItsCopyRestored) {
    auto s = std::make_shared<Sample>(Sample{"garage", 22, nullptr});
    ASSERT_TRUE(Persistence::SaveEncryptedKept("Rec", s));
    ASSERT_TRUE(Prefs::HasKey("Rec_copy_cr"));
    // One byte of the scrambled record changes, twice over two runs.
    for (int run = 1; run <= 2; ++run) {
        std::string text = Prefs::GetString("Rec_cr");
        std::string broken = text;
        // Swapping one Base64 letter for another keeps the text decodable, so the read fails at
        // the JSON and not at the decoding. Choosing between A and B makes sure the letter really
        // changes.
        broken[0] = broken[0] == 'A' ? 'B' : 'A';  // the JSON's opening bracket
        Prefs::SetString("Rec_cr", broken);
        // Both runs log the same restore warning, so without clearing, the second run could pass
        // on the first one's line.
        log->Clear();
        auto back = Persistence::GetEncryptedKept<std::shared_ptr<Sample>>("Rec", nullptr);
        ASSERT_TRUE(back) << run;
        EXPECT_EQ(back->Count, 22);
        // The number goes up with each unreadable record, so a second failure does not replace the
        // text set aside by the first.
        const std::string side = "Rec_unreadable_" + std::to_string(run);
        EXPECT_EQ(Prefs::GetString(side + "_cr"), broken) << run;  // kept as stored, never overwritten
        EXPECT_TRUE(Logged(LogLevel::Error, "Saved Rec could not be read; kept it under " + side));
        EXPECT_TRUE(Logged(LogLevel::Warning, "Saved Rec was unreadable; restored it from its copy"));
        EXPECT_EQ(Prefs::GetString("Rec_cr"), text);  // the copy is the record again
        EXPECT_EQ(Persistence::TakePlayerNotices(), std::vector<std::string>{"SID_NOTICE_RECORD_RESTORED"});
    }
    // With the copy unreadable too the default applies and the player is told.
    Prefs::SetString("Rec_cr", "%%%");
    Prefs::SetString("Rec_copy_cr", "%%%");
    EXPECT_FALSE((Persistence::GetEncryptedKept<std::shared_ptr<Sample>>("Rec", nullptr)));
    EXPECT_EQ(Prefs::GetString("Rec_unreadable_3_cr"), "%%%");
    EXPECT_TRUE(Logged(LogLevel::Error, "Saved Rec and its copy could not be read; starting it anew"));
    EXPECT_EQ(Persistence::TakePlayerNotices(), std::vector<std::string>{"SID_NOTICE_RECORD_LOST"});
}

// A save point writes only what changed, a record and its copy as one write, and a batch of
// save points as one write; what the store holds decides, not what was last sent to it.
TEST_F(PersistenceTest, OnlyChangedRecordsAreWrittenAndABatchIsOneWrite) {
    TestSupport::TempDir dir;
    Prefs::Use(SqlitePrefsStore::Open(dir.File("prefs.db")));
    auto s = std::make_shared<Sample>(Sample{"garage", 1, nullptr});
    ASSERT_TRUE(Persistence::SaveEncryptedKept("Rec", s));
    // `writes` is how far Prefs::WriteCount may rise during the one save that follows `change`.
    struct Case {
        const char* what;
        std::function<void()> change;
        unsigned long long writes;
    };
    // The cases run in order on one store and one record, so Count stays 2 after the second case.
    // In the third and fourth the record itself is unchanged, and only a look at the store can
    // show that something must be written.
    const std::vector<Case> cases = {
        {"the same record again", [] {}, 0},
        {"a changed record and its copy", [&] { s->Count = 2; }, 1},
        {"the copy changed behind the game's back", [] { Prefs::SetString("Rec_copy_cr", "%%%"); }, 1},
        {"the record gone", [] { Prefs::DeleteKey("Rec_cr"); }, 1},
        // The plain form is deleted once the scrambled one is stored: a second write.
        {"an older plain record beside it", [] { Prefs::SetString("Rec", "{}"); }, 2},
    };
    for (const Case& c : cases) {
        c.change();
        // Taken after the change, because several changes go through Prefs themselves and must not
        // be counted as the save's writes.
        const auto before = Prefs::WriteCount();
        ASSERT_TRUE(Persistence::SaveEncryptedKept("Rec", s)) << c.what;
        EXPECT_EQ(Prefs::WriteCount() - before, c.writes) << c.what;
        EXPECT_FALSE(Prefs::HasKey("Rec")) << c.what;
        auto back = Persistence::GetEncryptedKept<std::shared_ptr<Sample>>("Rec", nullptr);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->Count, s->Count) << c.what;
        EXPECT_EQ(Prefs::GetString("Rec_cr"), Prefs::GetString("Rec_copy_cr")) << c.what;
    }

    // Several save points in a batch: one write when it closes; reads inside see the batch.
    const auto before = Prefs::WriteCount();
    {
        // The batch closes at the end of its scope. Closing the nested one writes nothing; the
        // count is still unchanged after it, and only the outer one stores the whole set, here
        // Rec, its copy, Other and Third, as one write.
        Persistence::SaveBatch batch;
        s->Count = 7;
        EXPECT_TRUE(Persistence::SaveEncryptedKept("Rec", s));
        EXPECT_TRUE(Persistence::SaveEncrypted("Other", 5));
        {
            Persistence::SaveBatch inner;
            EXPECT_TRUE(Persistence::SaveEncrypted("Third", std::string("x")));
        }
        EXPECT_EQ(Prefs::WriteCount(), before);
        EXPECT_EQ(Persistence::GetEncrypted<int>("Other", 0), 5);
        EXPECT_EQ(Persistence::GetEncryptedKept<std::shared_ptr<Sample>>("Rec", nullptr)->Count, 7);
    }
    EXPECT_EQ(Prefs::WriteCount() - before, 1u);
    EXPECT_EQ(Persistence::GetEncrypted<int>("Other", 0), 5);
    EXPECT_EQ(Persistence::GetEncrypted<std::string>("Third", ""), "x");
    EXPECT_EQ(Persistence::GetEncryptedKept<std::shared_ptr<Sample>>("Rec", nullptr)->Count, 7);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}
