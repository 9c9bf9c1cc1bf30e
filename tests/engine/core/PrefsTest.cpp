/*
 * Tests the settings store in its memory and SQLite forms, and the Prefs facade over the store in
 * use. Where lasting storage matters, a test writes through one store and then looks at the file
 * by another route: a reopened store, ReadCopy, or plain SQLite on the main file alone. Other
 * tests kill a writing process, overwrite part of the file or cap its size, and check what is
 * reported and what can still be read. Tests that hand a store to Prefs::Use end with
 * Prefs::Use(nullptr), so it does not stay in use after them.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "support/EngineFixture.h"

using namespace Engine;

class PrefsTest : public TestSupport::EngineFixture {};

// One script for any kind of store, so that the two forms are held to the same answers. The store
// has to be empty at the start, because the first check expects the key to be absent.
static void ExerciseStore(IPrefsStore& s) {
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 7), 7);
    s.SetInt("a", 3);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "текст");
    EXPECT_EQ(s.GetInt("a", 0), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("f", 0), 2.5f);
    EXPECT_EQ(s.GetString("s", ""), "текст");
    EXPECT_EQ(s.GetInt("s", -1), -1);  // another kind reads as the default
    // Writing another kind under a key replaces both the value and its kind.
    s.SetString("a", "now text");
    EXPECT_EQ(s.GetString("a", ""), "now text");
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
    // The keys f and s are still present here, so DeleteAll has something to remove.
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
}

TEST_F(PrefsTest, MemoryAndSqliteStoresBehaveAlike) {
    MemoryPrefsStore mem;
    ExerciseStore(mem);
    TestSupport::TempDir dir;
    auto sql = SqlitePrefsStore::Open(dir.File("prefs.db"));
    ASSERT_TRUE(sql);
    ExerciseStore(*sql);
}

TEST_F(PrefsTest, SqliteKeepsValuesAcrossReopen) {
    TestSupport::TempDir dir;
    {
        // The test does not make the folder sub, so Open has to. The block closes this store
        // before the second Open, which would be refused while the first still held the file.
        auto s = SqlitePrefsStore::Open(dir.File("sub/prefs.db"));
        s->SetString("UserData_cr", "abc");
    }
    auto s = SqlitePrefsStore::Open(dir.File("sub/prefs.db"));
    EXPECT_EQ(s->GetString("UserData_cr", ""), "abc");
}

// The browser build copies the store file to lasting storage when the write count moves:
// every change made through the facade moves it, and reads leave it.
TEST_F(PrefsTest, WriteCountMovesOnEveryChangeAndOnlyThen) {
    TestSupport::TempDir dir;
    // The facade takes the store over, and the calls in the table go through it.
    Prefs::Use(SqlitePrefsStore::Open(dir.File("prefs.db")));
    struct Case {
        const char* what;
        std::function<void()> op;
        bool bWrites;
    };
    // Order matters: DeleteKey removes the i that SetInt wrote, and DeleteAll still finds f and s.
    const Case cases[] = {
        {"SetInt", [] { Prefs::SetInt("i", 1); }, true},
        {"SetFloat", [] { Prefs::SetFloat("f", 1.5f); }, true},
        {"SetString", [] { Prefs::SetString("s", "x"); }, true},
        {"GetInt", [] { (void)Prefs::GetInt("i"); }, false},
        {"GetFloat", [] { (void)Prefs::GetFloat("f"); }, false},
        {"GetString", [] { (void)Prefs::GetString("s"); }, false},
        {"HasKey", [] { (void)Prefs::HasKey("i"); }, false},
        {"DeleteKey", [] { Prefs::DeleteKey("i"); }, true},
        {"DeleteAll", [] { Prefs::DeleteAll(); }, true},
    };
    for (const auto& c : cases) {
        const auto before = Prefs::WriteCount();
        c.op();
        EXPECT_EQ(Prefs::WriteCount() != before, c.bWrites) << c.what;
    }
    Prefs::Use(nullptr);
}

TEST_F(PrefsTest, KilledWriterLeavesAReadableStoreWithTheLastCommittedValue) {
    TestSupport::TempDir dir;
    std::string path = dir.File("prefs.db");
    // The pipe lets the child tell the parent when there is a committed value to look for.
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The child never leaves this branch: it writes until it is killed, so it does not run on
        // into the parent's checks.
        auto s = SqlitePrefsStore::Open(path);
        s->SetInt("counter", 1);
        // Sent only after the counter is stored; from here on the parent may rely on finding at
        // least 1.
        char one = 1;
        (void)!write(pipefd[1], &one, 1);
        // Large values keep the child busy writing, which makes it likely that the kill lands in
        // the middle of one.
        std::string big(200000, 'x');
        for (int i = 2;; ++i) {  // writes until killed
            s->SetString("blob", big);
            s->SetInt("counter", i);
        }
    }
    char c;
    ASSERT_EQ(read(pipefd[0], &c, 1), 1);
    // Gives the child time to get well into its loop before it is killed.
    usleep(50000);
    kill(pid, SIGKILL);
    // Waits until the process is really gone, since its hold on the store ends with it; opening
    // earlier could find the store in use.
    waitpid(pid, nullptr, 0);
    auto s = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(s);
    // How far the counter got depends on timing, so only the value known to be committed sets the
    // bound.
    EXPECT_GE(s->GetInt("counter", 0), 1);
    EXPECT_FALSE(log->Count(LogLevel::Error) > 0);
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndANewStoreStarts) {
    TestSupport::TempDir dir;
    std::string path = dir.File("prefs.db");
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // looks at it.
    std::ofstream(path) << "this is not a database, just text that must not be lost";
    auto s = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(s);
    s->SetInt("x", 1);
    EXPECT_EQ(s->GetInt("x", 0), 1);
    int aside = 0;
    // Finding the renamed file shows that the old content was set aside and not deleted or
    // overwritten.
    for (auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
}

namespace {
// Counts the entries directly inside dir whose names begin with prefix; rfind from position 0 can
// match only at the start of the name.
int FilesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}
}  // namespace

TEST_F(PrefsTest, ADamagedStoreIsMovedAsideAndWhatCanBeReadIsCarriedOver) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        // The block closes the store before the file is measured and damaged, so that the records
        // are in the store file itself and not in its log.
        auto s = SqlitePrefsStore::Open(path);
        for (int i = 0; i < 300; ++i)
            s->SetString(fmt::format("key{:03}", i), std::string(900, static_cast<char>('a' + i % 26)));
    }
    const auto size = std::filesystem::file_size(path);
    // Makes sure the file is many times larger than the 4 KB about to be spoiled, so most records
    // lie outside the damage.
    ASSERT_GT(size, 64u * 1024);
    {
        // The last 4 KB of the file turn to noise, as a torn write on a phone can leave them.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Opening with both in and out keeps the existing content; out alone would empty the file.
        f.seekp(static_cast<std::streamoff>(size - 4096));
        std::string noise(4096, '\0');
        // A fixed formula, so the damage is the same on each run: byte 0 becomes 0 and byte 1
        // becomes 187.
        for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    PrefsOpenReport report;
    auto s = SqlitePrefsStore::Open(path, &report);
    ASSERT_TRUE(s);
    EXPECT_EQ(report.Outcome, PrefsOpenReport::EOutcome::Recovered);
    EXPECT_EQ(FilesStartingWith(dir.path, "prefs.db.broken-"), 1);
    EXPECT_TRUE(std::filesystem::exists(report.AsidePath));
    EXPECT_EQ(std::filesystem::file_size(report.AsidePath), size);  // kept byte for byte
    // Most records live before the damage and come back whole; the new store is sound.
    EXPECT_GT(report.RecoveredRecords, 250);
    // Fewer than 300 shows that the noise really did cost records; otherwise the test would prove
    // little about recovery.
    EXPECT_LT(report.RecoveredRecords, 300);
    // The reported number must agree with the keys that are actually in the new store.
    EXPECT_EQ(static_cast<int>(s->Keys().size()), report.RecoveredRecords);
    EXPECT_EQ(s->GetString("key000", ""), std::string(900, 'a'));
    EXPECT_EQ(s->IntegrityCheck(), "ok");
    EXPECT_TRUE(Logged(LogLevel::Warning, fmt::format("Prefs store: {} records recovered from {}",
                                                      report.RecoveredRecords, report.AsidePath)));
}

TEST_F(PrefsTest, OneStoreIsOpenedByOneGameAtATime) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto first = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(first);
    PrefsOpenReport report;
    // The second Open is refused even within the same process, and the report tells this apart
    // from damage.
    EXPECT_FALSE(SqlitePrefsStore::Open(path, &report));
    EXPECT_EQ(report.Outcome, PrefsOpenReport::EOutcome::InUse);
    // A game that was killed holds nothing: its lock went with its process.
    pid_t pid = fork();
    if (pid == 0) {
        first.release();  // the child must not close the parent's store
        auto mine = SqlitePrefsStore::Open(dir.File("other.db"));
        // SIGKILL ends the child without running destructors, so the store is never closed in the
        // normal way and its lock can only go with the process.
        kill(getpid(), SIGKILL);
    }
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(SqlitePrefsStore::Open(dir.File("other.db")));
    // Closing the store releases it, and the same path can be opened again at once.
    first.reset();
    EXPECT_TRUE(SqlitePrefsStore::Open(path));
}

TEST_F(PrefsTest, AWriteThatCannotBeStoredSaysSoAndTheStoreGoesOn) {
    TestSupport::TempDir dir;
    auto s = SqlitePrefsStore::Open(dir.File("prefs.db"));
    ASSERT_TRUE(s->SetString("small", "kept"));
    // The disk is full: the store may not grow by a single page.
    ASSERT_TRUE(s->Exec("PRAGMA max_page_count = 1"));
    // SQLite does not cap a database below its present size, so the limit of 1 freezes it where it
    // stands. The 200,000 bytes need new pages and are refused.
    EXPECT_FALSE(s->SetString("big", std::string(200000, 'x')));
    EXPECT_TRUE(Logged(LogLevel::Error, "Prefs store: writing big failed: database or disk is full"));
    // A failed write must leave no trace: neither the key nor part of its value.
    EXPECT_FALSE(s->HasKey("big"));
    EXPECT_EQ(s->GetString("small", ""), "kept");
    ASSERT_TRUE(s->Exec("PRAGMA max_page_count = 1000000"));
    // The same write succeeds once there is room, so the failure left no open transaction or other
    // state in its way.
    EXPECT_TRUE(s->SetString("big", std::string(200000, 'x')));
}

TEST_F(PrefsTest, TheWriteAheadLogStaysSmallWhileTheGameSaves) {
    TestSupport::TempDir dir;
    auto s = SqlitePrefsStore::Open(dir.File("prefs.db"));
    std::uintmax_t largest = 0;
    // A profile of 20 KB saved 200 times: 4 MB of writes.
    for (int i = 0; i < 200; ++i) {
        s->SetString("UserData_cr", std::string(20000, static_cast<char>('a' + i % 26)));
        std::error_code ec;
        // For a missing file this overload returns the largest possible number, so the bound below
        // also requires the log to exist after each save.
        largest = std::max(largest, std::filesystem::file_size(dir.File("prefs.db-wal"), ec));
    }
    // The bound equals about thirteen saves of 20 KB, so the log has to be folded back and reused
    // many times over the 200 saves.
    EXPECT_LT(largest, 256u * 1024);
    // After closing, the log may be gone or left empty; the check accepts both.
    s.reset();
    std::error_code ec;
    EXPECT_EQ(std::filesystem::exists(dir.File("prefs.db-wal"), ec)
                  ? std::filesystem::file_size(dir.File("prefs.db-wal"))
                  : 0u,
              0u);
}

TEST_F(PrefsTest, TheWritesOfABatchAreStoredTogetherWhenItEnds) {
    TestSupport::TempDir dir;
    auto s = SqlitePrefsStore::Open(dir.File("prefs.db"));
    ASSERT_TRUE(s->SetString("car", "v0"));
    // Reads through a separate copy of the file, which shows what is committed and not what s has
    // pending. It works while s still holds the store.
    auto seen = [&] { return SqlitePrefsStore::ReadCopy(dir.File("prefs.db"))->GetString("car", ""); };
    s->BeginBatch();
    s->BeginBatch();  // nested: one batch
    ASSERT_TRUE(s->SetString("car", "v1"));
    ASSERT_TRUE(s->SetString("car", "v2"));
    // Ends only the inner batch; the outer one is still open, so nothing is stored yet.
    s->EndBatch();
    EXPECT_EQ(s->GetString("car", ""), "v2") << "the game reads its own writes at once";
    EXPECT_EQ(seen(), "v0") << "not stored before the batch ends";
    s->EndBatch();
    EXPECT_EQ(seen(), "v2");
    s->EndBatch();  // an end too many changes nothing
    // Outside a batch again, a write is stored at once; this would fail if the extra end had upset
    // the count of open batches.
    ASSERT_TRUE(s->SetString("car", "v3"));
    EXPECT_EQ(seen(), "v3");
}

// A record written with its copy inside a batch (a garage gesture saving the profile) is stored
// with the batch, not refused for opening a second transaction.
TEST_F(PrefsTest, SeveralValuesWrittenInsideABatchAreStoredWithIt) {
    TestSupport::TempDir dir;
    auto s = SqlitePrefsStore::Open(dir.File("prefs.db"));
    auto seen = [&](const char* key) { return SqlitePrefsStore::ReadCopy(dir.File("prefs.db"))->GetString(key, ""); };
    s->BeginBatch();
    // Outside a batch SetStrings stores its values together in a transaction of its own. SQLite
    // refuses to begin one inside another, so here the values have to join the batch's.
    ASSERT_TRUE(s->SetStrings({{"car", "v1"}, {"car_copy", "v1"}}));
    ASSERT_TRUE(s->SetStrings({{"car", "v2"}, {"car_copy", "v2"}}));
    EXPECT_EQ(seen("car"), "");
    s->EndBatch();
    EXPECT_EQ(seen("car"), "v2");
    EXPECT_EQ(seen("car_copy"), "v2");
    ASSERT_TRUE(s->SetStrings({{"car", "v3"}, {"car_copy", "v3"}}));  // and outside one again
    EXPECT_EQ(seen("car_copy"), "v3");
}

// What a store remembers of its own writes must answer as a read of the file would, through
// every way a value can change or fail to.
TEST_F(PrefsTest, WhatTheStoreRemembersAnswersAsTheFileDoes) {
    TestSupport::TempDir dir;
    auto s = SqlitePrefsStore::Open(dir.File("prefs.db"));
    MemoryPrefsStore mem;
    auto fileSays = [&](const std::string& key) {
        auto copy = SqlitePrefsStore::ReadCopy(dir.File("prefs.db"));
        // A number under key reads as either default.
        const bool isText = copy->GetString(key, "a") == copy->GetString(key, "b");
        return std::make_tuple(copy->HasKey(key), isText, copy->GetString(key, "<none>"));
    };
    struct Step {
        const char* what;
        std::function<void(IPrefsStore&)> run;
    };
    // The steps run in order on both stores, and each starts from what the one before it left
    // under k.
    const std::vector<Step> steps = {
        {"absent", [](IPrefsStore&) {}},
        {"written", [](IPrefsStore& p) { p.SetString("k", "one"); }},
        {"rewritten", [](IPrefsStore& p) { p.SetString("k", "two"); }},
        {"turned into a number", [](IPrefsStore& p) { p.SetInt("k", 2); }},
        {"text again", [](IPrefsStore& p) { p.SetString("k", "three"); }},
        {"deleted", [](IPrefsStore& p) { p.DeleteKey("k"); }},
        {"written with another",
         [](IPrefsStore& p) {
             p.SetStrings({{"k", "four"}, {"other", "x"}});
         }},
        {"all deleted", [](IPrefsStore& p) { p.DeleteAll(); }},
        {"written in a batch",
         [](IPrefsStore& p) {
             p.BeginBatch();
             p.SetString("k", "five");
             p.EndBatch();
         }},
        {"a write that does not fit",
         [&](IPrefsStore& p) {
             // The memory store skips this step and keeps five, which is also what the file must
             // still hold after the refused write.
             if (&p != s.get()) return;  // only a file fills up
             ASSERT_TRUE(s->Exec("PRAGMA max_page_count = 1"));
             // Both values fail together, and neither may be remembered as if it had been stored.
             EXPECT_FALSE(p.SetStrings({{"k", std::string(100000, 'y')}, {"other", std::string(100000, 'z')}}));
             ASSERT_TRUE(s->Exec("PRAGMA max_page_count = 1000000"));
         }},
        {"changed behind the store's back", [&](IPrefsStore& p) {
             // The statement goes past SetString, so a remembered five would now be out of date.
             // The memory store has no such back way and gets the same value by an ordinary write.
             if (&p == s.get())
                 ASSERT_TRUE(s->Exec("UPDATE prefs SET value = 'six' WHERE key = 'k'"));
             else
                 p.SetString("k", "six");
         }}};
    for (const auto& step : steps) {
        step.run(*s);
        step.run(mem);
        const auto [has, isText, text] = fileSays("k");
        EXPECT_EQ(s->HasKey("k"), has) << step.what;
        EXPECT_EQ(s->GetString("k", "<none>"), text) << step.what;
        EXPECT_EQ(mem.GetString("k", "<none>"), text) << step.what;
        for (const char* v : {"one", "two", "three", "five", "six", "<none>"}) {
            EXPECT_EQ(s->HoldsString("k", v), isText && text == v) << step.what << " " << v;
            EXPECT_EQ(mem.HoldsString("k", v), isText && text == v) << step.what << " " << v;
        }
    }
    EXPECT_FALSE(s->HoldsString("never", ""));
    EXPECT_FALSE(mem.HoldsString("never", ""));
}

// A few saves stay in the log; a quiet moment moves them into the store file itself.
TEST_F(PrefsTest, AQuietMomentFoldsTheLogIntoTheStoreFile) {
    TestSupport::TempDir dir;
    auto s = SqlitePrefsStore::Open(dir.File("prefs.db"));
    // What the store file alone holds, without its log.
    auto fileAlone = [&] {
        sqlite3* db = nullptr;
        std::string found = "<none>";
        if (sqlite3_open_v2(("file:" + dir.File("prefs.db") + "?immutable=1").c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'car'", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                found = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The statement has to go before the connection, because sqlite3_close refuses while
            // one is open. The text was copied into found first, since its pointer dies with the
            // statement.
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return found;
    };
    // Three short saves are too few for the log to be folded in by itself, so the store file does
    // not have the record yet.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s->SetString("car", fmt::format("design {}", i)));
    EXPECT_EQ(fileAlone(), "<none>");
    // From here s is empty, and the store is reached through the facade.
    Prefs::Use(std::move(s));
    Prefs::AtQuietMoment();
    EXPECT_EQ(fileAlone(), "design 2");
    // Inside a batch nothing is folded: the open transaction's writes are not committed yet.
    Prefs::Store().BeginBatch();
    Prefs::SetString("car", "design 3");
    Prefs::AtQuietMoment();
    // Ending the batch commits design 3 to the log, but does not fold it in. The store file alone
    // therefore still shows design 2, while a read through the facade gives design 3.
    Prefs::Store().EndBatch();
    EXPECT_EQ(fileAlone(), "design 2");
    EXPECT_EQ(Prefs::GetString("car"), "design 3");
    Prefs::Use(nullptr);
}
