#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "support/EngineFixture.h"

using namespace Engine;

class PrefsTest : public TestSupport::EngineFixture {};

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
    s.SetString("a", "now text");
    EXPECT_EQ(s.GetString("a", ""), "now text");
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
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
    Prefs::Use(SqlitePrefsStore::Open(dir.File("prefs.db")));
    struct Case {
        const char* what;
        std::function<void()> op;
        bool bWrites;
    };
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
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    if (pid == 0) {
        auto s = SqlitePrefsStore::Open(path);
        s->SetInt("counter", 1);
        char one = 1;
        (void)!write(pipefd[1], &one, 1);
        std::string big(200000, 'x');
        for (int i = 2;; ++i) {  // writes until killed
            s->SetString("blob", big);
            s->SetInt("counter", i);
        }
    }
    char c;
    ASSERT_EQ(read(pipefd[0], &c, 1), 1);
    usleep(50000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto s = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(s);
    EXPECT_GE(s->GetInt("counter", 0), 1);
    EXPECT_FALSE(log->Count(LogLevel::Error) > 0);
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndANewStoreStarts) {
    TestSupport::TempDir dir;
    std::string path = dir.File("prefs.db");
    std::ofstream(path) << "this is not a database, just text that must not be lost";
    auto s = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(s);
    s->SetInt("x", 1);
    EXPECT_EQ(s->GetInt("x", 0), 1);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
}
