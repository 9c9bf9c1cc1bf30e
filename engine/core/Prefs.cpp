#include "engine/core/Prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace Engine {

// ---------------------------------------------------------------- memory store
namespace {
enum Kind { KInt = 1, KFloat = 2, KString = 3 };
}

MemoryPrefsStore::Value* MemoryPrefsStore::Find(const std::string& key) {
    for (auto& [k, v] : values_)
        if (k == key) return &v;
    return nullptr;
}
int MemoryPrefsStore::GetInt(const std::string& key, int def) {
    auto* v = Find(key);
    return v && v->kind == KInt ? static_cast<int>(v->i) : def;
}
float MemoryPrefsStore::GetFloat(const std::string& key, float def) {
    auto* v = Find(key);
    return v && v->kind == KFloat ? static_cast<float>(v->f) : def;
}
std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& def) {
    auto* v = Find(key);
    return v && v->kind == KString ? v->s : def;
}
bool MemoryPrefsStore::SetInt(const std::string& key, int v) {
    if (auto* e = Find(key))
        *e = {KInt, v, 0, {}};
    else
        values_.push_back({key, {KInt, v, 0, {}}});
    return true;
}
bool MemoryPrefsStore::SetFloat(const std::string& key, float v) {
    if (auto* e = Find(key))
        *e = {KFloat, 0, v, {}};
    else
        values_.push_back({key, {KFloat, 0, v, {}}});
    return true;
}
bool MemoryPrefsStore::SetString(const std::string& key, const std::string& v) {
    if (auto* e = Find(key))
        *e = {KString, 0, 0, v};
    else
        values_.push_back({key, {KString, 0, 0, v}});
    return true;
}
bool MemoryPrefsStore::HasKey(const std::string& key) { return Find(key) != nullptr; }
bool MemoryPrefsStore::DeleteKey(const std::string& key) {
    std::erase_if(values_, [&](auto& p) { return p.first == key; });
    return true;
}
void MemoryPrefsStore::DeleteAll() { values_.clear(); }
std::vector<std::string> MemoryPrefsStore::Keys() {
    std::vector<std::string> k;
    for (auto& p : values_) k.push_back(p.first);
    return k;
}

// ---------------------------------------------------------------- SQLite store
struct SqlitePrefsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool readFailed = false;  // the last Read failed, rather than finding nothing
    // The transaction statements every save runs, compiled once (by their text).
    std::vector<std::pair<std::string, sqlite3_stmt*>> fixed;
    ~Impl() {
        sqlite3_finalize(get);
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        for (auto& [sql, st] : fixed) sqlite3_finalize(st);
        if (db) sqlite3_close(db);
    }
    // Exec for one statement run again and again (BEGIN, COMMIT, a savepoint): compiled the
    // first time, then only stepped.
    bool Run(const char* sql) {
        sqlite3_stmt* st = nullptr;
        for (auto& [text, s] : fixed)
            if (text == sql) st = s;
        if (!st) {
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK || !st) {
                sqlite3_finalize(st);
                return Exec(sql);
            }
            fixed.emplace_back(sql, st);
        }
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            Log::Error(fmt::format("Prefs store: {}", sqlite3_errmsg(db)));
            sqlite3_reset(st);
            return false;
        }
        sqlite3_reset(st);
        return true;
    }
    bool Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            Log::Error(fmt::format("Prefs store: {}", err ? err : "unknown error"));
            sqlite3_free(err);
            return false;
        }
        return true;
    }
    // Reads one row: kind and the statement positioned on it; false when absent. A read
    // that fails (rather than finding nothing) is logged: it is not a missing key.
    bool Read(const std::string& key, int& kind) {
        sqlite3_reset(get);
        sqlite3_bind_text(get, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(get);
        readFailed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        if (rc == SQLITE_ROW) {
            kind = sqlite3_column_int(get, 0);
            return true;
        }
        if (rc != SQLITE_DONE) Log::Error(fmt::format("Prefs store: reading {} failed: {}", key, sqlite3_errmsg(db)));
        return false;
    }
    bool Write(const std::string& key, int kind, auto bindValue) {
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, kind);
        bindValue(put, 3);
        bool ok = sqlite3_step(put) == SQLITE_DONE;
        if (!ok) Log::Error(fmt::format("Prefs store: writing {} failed: {}", key, sqlite3_errmsg(db)));
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        return ok;
    }
    std::string IntegrityCheck() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
        std::string out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!out.empty()) out += "; ";
            out += t ? t : "";
        }
        if (rc != SQLITE_DONE) out = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return out;
    }
    void Checkpoint() { sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }
    void FoldLog() { sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }
};

namespace {
struct Row {
    std::string key;
    int kind = 0;
    long long i = 0;
    double f = 0;
    std::string text;
};

// Opens the file and readies the table and statements; nullptr (with why) when it cannot.
std::unique_ptr<SqlitePrefsStore::Impl> TryOpen(const std::string& path, std::string& why) {
    auto impl = std::make_unique<SqlitePrefsStore::Impl>();
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = impl->db ? sqlite3_errmsg(impl->db) : "cannot open";
        return nullptr;
    }
    sqlite3_busy_timeout(impl->db, 2000);
    // WAL with synchronous NORMAL: every statement is its own committed transaction, and a
    // killed process never loses a committed write nor leaves a store that fails to open.
    // The log is folded back at quiet moments (AtQuietMoment), and inside a write only when
    // it passes 48 pages (a few saves of a full profile): it never grows far past the store
    // itself (a phone's disk may be nearly full). It is cut back only past 256 KB, above the
    // most a fold leaves (about 220 KB): cut at each fold, the file was grown again by the
    // next saves, and each of the next syncs then wrote the file's new size too.
    if (!impl->Exec("PRAGMA journal_mode=WAL;") || !impl->Exec("PRAGMA synchronous=NORMAL;") ||
        !impl->Exec("PRAGMA wal_autocheckpoint=48;") || !impl->Exec("PRAGMA journal_size_limit=262144;") ||
        !impl->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
        why = sqlite3_errmsg(impl->db);
        return nullptr;
    }
    if (std::string check = impl->IntegrityCheck(); check != "ok") {
        why = check;
        return nullptr;
    }
    if (sqlite3_prepare_v2(impl->db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &impl->get, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(impl->db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                           &impl->put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(impl->db, "DELETE FROM prefs WHERE key = ?1", -1, &impl->del, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(impl->db);
        return nullptr;
    }
    impl->Checkpoint();
    return impl;
}

// Every record SQLite can still read from a damaged store: a scan from the first row up to
// the damage, then one from the last row down to it, so the records on both sides survive.
std::vector<Row> SalvageRows(const std::string& path) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    std::map<std::string, bool> seen;
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY rowid ASC",
                            "SELECT key, kind, value FROM prefs ORDER BY rowid DESC"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!k) continue;
            Row r;
            r.key.assign(k, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            if (seen[r.key]) continue;
            r.kind = sqlite3_column_int(st, 1);
            if (r.kind == KInt)
                r.i = sqlite3_column_int64(st, 2);
            else if (r.kind == KFloat)
                r.f = sqlite3_column_double(st, 2);
            else if (r.kind == KString) {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                if (t) r.text.assign(t, static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            } else
                continue;
            seen[r.key] = true;
            rows.push_back(std::move(r));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// The lock beside the store; -1 when another process holds it (or it cannot be made).
int TakeLock(const std::string& path, bool& busy) {
    busy = false;
    int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, PrefsOpenReport* report,
                                                         bool bRepair) {
    PrefsOpenReport local;
    PrefsOpenReport& r = report ? *report : local;
    r = {};
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    bool busy = false;
    int lock = TakeLock(path, busy);
    if (lock < 0 && busy) {
        r.Outcome = PrefsOpenReport::EOutcome::InUse;
        r.Problem = fmt::format("{} is in use by another game", path);
        return nullptr;
    }
    // Without a lock file (a read-only directory) the store is still opened: its writes fail
    // and are reported as they happen.
    auto impl = TryOpen(path, r.Problem);
    if (!impl && !bRepair) {
        if (lock >= 0) ::close(lock);
        r.Outcome = PrefsOpenReport::EOutcome::Failed;
        return nullptr;
    }
    if (!impl) {
        // Keep the damaged file for the player (nothing is deleted), carry over what can be
        // read into a fresh store.
        impl.reset();
        auto rows = SalvageRows(path);
        r.AsidePath = fmt::format("{}.broken-{}", path, static_cast<long long>(std::time(nullptr)));
        for (int n = 2; std::filesystem::exists(r.AsidePath, ec); ++n)
            r.AsidePath = fmt::format("{}.broken-{}-{}", path, static_cast<long long>(std::time(nullptr)), n);
        // The caller that asked for the report logs it; otherwise it is logged here.
        auto fail = [&](std::string message) {
            if (!report) Log::Error(message);
            if (lock >= 0) ::close(lock);
            r.Outcome = PrefsOpenReport::EOutcome::Failed;
            r.Problem = std::move(message);
            return nullptr;
        };
        if (!std::filesystem::exists(path, ec))
            return fail(fmt::format("Prefs store {} could not be created ({})", path, r.Problem));
        std::filesystem::rename(path, r.AsidePath, ec);
        if (ec)
            return fail(fmt::format("Prefs store {} is damaged ({}), nor could it be moved aside: {}", path, r.Problem,
                                    ec.message()));
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(path + suffix, r.AsidePath + suffix, ec);
        std::string why;
        impl = TryOpen(path, why);
        if (!impl)
            return fail(fmt::format("Prefs store {} is damaged ({}); moved it to {} but no new one could be made: {}",
                                    path, r.Problem, r.AsidePath, why));
        Log::Error(fmt::format("Prefs store {} is damaged ({}); moved it to {} and started a new one", path, r.Problem,
                               r.AsidePath));
        impl->Exec("BEGIN");
        for (auto& row : rows) {
            bool ok = impl->Write(row.key, row.kind, [&row](sqlite3_stmt* s, int i) {
                if (row.kind == KInt)
                    sqlite3_bind_int64(s, i, row.i);
                else if (row.kind == KFloat)
                    sqlite3_bind_double(s, i, row.f);
                else
                    sqlite3_bind_text(s, i, row.text.c_str(), static_cast<int>(row.text.size()), SQLITE_TRANSIENT);
            });
            if (ok) ++r.RecoveredRecords;
        }
        impl->Exec("COMMIT");
        Log::Warning(fmt::format("Prefs store: {} records recovered from {}", r.RecoveredRecords, r.AsidePath));
        r.Outcome = PrefsOpenReport::EOutcome::Recovered;
    } else {
        r.Outcome = PrefsOpenReport::EOutcome::Opened;
    }
    return std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(std::move(impl), path, lock));
}

std::unique_ptr<MemoryPrefsStore> SqlitePrefsStore::ReadCopy(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    // Plain read-only first; a WAL store whose folder cannot take its -shm file opens only
    // as immutable (what a closed game left is all in the main file).
    sqlite3* db = nullptr;
    auto open = [&](const std::string& name, int extra) {
        if (db) sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | extra, nullptr) != SQLITE_OK) return false;
        return sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!open(path, 0) && !open("file:" + path + "?immutable=1", SQLITE_OPEN_URI)) {
        if (db) sqlite3_close(db);
        return nullptr;
    }
    auto copy = std::make_unique<MemoryPrefsStore>();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            switch (sqlite3_column_int(st, 1)) {
                case KInt:
                    copy->SetInt(key, sqlite3_column_int(st, 2));
                    break;
                case KFloat:
                    copy->SetFloat(key, static_cast<float>(sqlite3_column_double(st, 2)));
                    break;
                case KString: {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    copy->SetString(
                        key, text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, 2))) : "");
                    break;
                }
                default:
                    break;
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return copy;
}

SqlitePrefsStore::SqlitePrefsStore(std::unique_ptr<Impl> impl, std::string path, int lockFd)
    : impl_(std::move(impl)), path_(std::move(path)), lockFd_(lockFd) {}
SqlitePrefsStore::~SqlitePrefsStore() {
    impl_->Checkpoint();
    impl_.reset();
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SqlitePrefsStore::Exec(const std::string& sql) {
    // A statement may change any value.
    known_.clear();
    return impl_->Exec(sql.c_str());
}
void SqlitePrefsStore::AtQuietMoment() {
    if (batchDepth_ == 0) impl_->FoldLog();
}
void SqlitePrefsStore::Checkpoint() { impl_->Checkpoint(); }
std::string SqlitePrefsStore::IntegrityCheck() { return impl_->IntegrityCheck(); }

int SqlitePrefsStore::GetInt(const std::string& key, int def) {
    int kind = 0;
    int v = impl_->Read(key, kind) && kind == KInt ? sqlite3_column_int(impl_->get, 1) : def;
    sqlite3_reset(impl_->get);
    return v;
}
float SqlitePrefsStore::GetFloat(const std::string& key, float def) {
    int kind = 0;
    float v = impl_->Read(key, kind) && kind == KFloat ? static_cast<float>(sqlite3_column_double(impl_->get, 1)) : def;
    sqlite3_reset(impl_->get);
    return v;
}
std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& def) {
    if (auto it = known_.find(key); it != known_.end()) return it->second ? *it->second : def;
    int kind = 0;
    std::string v = def;
    if (impl_->Read(key, kind) && kind == KString) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 1));
        v = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(impl_->get, 1))) : std::string();
    }
    sqlite3_reset(impl_->get);
    return v;
}
bool SqlitePrefsStore::SetInt(const std::string& key, int v) {
    known_.erase(key);
    if (impl_->Write(key, KInt, [v](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, v); })) return true;
    known_.clear();
    return false;
}
bool SqlitePrefsStore::SetFloat(const std::string& key, float v) {
    known_.erase(key);
    if (impl_->Write(key, KFloat, [v](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, v); })) return true;
    known_.clear();
    return false;
}
void SqlitePrefsStore::BeginBatch() {
    if (batchDepth_++ == 0) impl_->Run("BEGIN");
}

void SqlitePrefsStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // A failed write may have ended the transaction already; then there is nothing to commit.
    if (!sqlite3_get_autocommit(impl_->db) && !impl_->Run("COMMIT")) known_.clear();
}

bool SqlitePrefsStore::SetString(const std::string& key, const std::string& v) {
    // The text is bound where it lies: the statement is done with it before this returns.
    if (impl_->Write(key, KString, [&v](sqlite3_stmt* s, int i) {
            sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_STATIC);
        })) {
        known_[key] = v;
        return true;
    }
    // A failed write may have undone the whole transaction around it.
    known_.clear();
    return false;
}
bool SqlitePrefsStore::HoldsString(const std::string& key, const std::string& v) {
    if (auto it = known_.find(key); it != known_.end()) return it->second && *it->second == v;
    int kind = 0;
    if (!impl_->Read(key, kind) || kind != KString) {
        sqlite3_reset(impl_->get);
        return false;
    }
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 1));
    std::string stored =
        text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(impl_->get, 1))) : std::string();
    sqlite3_reset(impl_->get);
    const bool same = stored == v;
    known_[key] = std::move(stored);
    return same;
}
bool SqlitePrefsStore::HasKey(const std::string& key) {
    if (auto it = known_.find(key); it != known_.end()) return it->second.has_value();
    int kind = 0;
    bool has = impl_->Read(key, kind);
    sqlite3_reset(impl_->get);
    // A key found absent stays absent until something is written under it.
    if (!has && !impl_->readFailed) known_.emplace(key, std::nullopt);
    return has;
}
bool SqlitePrefsStore::DeleteKey(const std::string& key) {
    known_.erase(key);
    sqlite3_reset(impl_->del);
    sqlite3_bind_text(impl_->del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(impl_->del) == SQLITE_DONE;
    if (!ok) {
        Log::Error(fmt::format("Prefs store: deleting {} failed: {}", key, sqlite3_errmsg(impl_->db)));
        known_.clear();
    } else {
        known_.emplace(key, std::nullopt);
    }
    sqlite3_reset(impl_->del);
    return ok;
}
bool SqlitePrefsStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.size() == 1) return SetString(values[0].first, values[0].second);
    // Inside a batch the transaction is open already (a second BEGIN would fail): a savepoint
    // keeps these values all-or-none within it, and the batch's end stores them.
    const bool nested = !sqlite3_get_autocommit(impl_->db);
    if (!impl_->Run(nested ? "SAVEPOINT set_strings" : "BEGIN IMMEDIATE")) return false;
    const char* undo = nested ? "ROLLBACK TO set_strings; RELEASE set_strings" : "ROLLBACK";
    for (const auto& [key, value] : values)
        if (!SetString(key, value)) {
            impl_->Exec(undo);
            known_.clear();
            return false;
        }
    if (impl_->Run(nested ? "RELEASE set_strings" : "COMMIT")) return true;
    impl_->Exec(undo);
    known_.clear();
    return false;
}

void SqlitePrefsStore::DeleteAll() {
    known_.clear();
    impl_->Exec("DELETE FROM prefs");
}
std::vector<std::string> SqlitePrefsStore::Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return keys;
}

bool IPrefsStore::HoldsString(const std::string& key, const std::string& v) {
    // A value of another kind, or none, reads as the default, which differs from v.
    return GetString(key, v + "x") == v;
}

bool IPrefsStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values)
        if (!SetString(key, value)) return false;
    return true;
}

// ---------------------------------------------------------------- facade
namespace {
std::unique_ptr<IPrefsStore>& Current() {
    static std::unique_ptr<IPrefsStore> s = std::make_unique<MemoryPrefsStore>();
    return s;
}
}  // namespace
void Prefs::Use(std::unique_ptr<IPrefsStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}
IPrefsStore& Prefs::Store() { return *Current(); }

}  // namespace Engine
