#include "engine/core/Prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>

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
void MemoryPrefsStore::SetInt(const std::string& key, int v) {
    if (auto* e = Find(key)) *e = {KInt, v, 0, {}}; else values_.push_back({key, {KInt, v, 0, {}}});
}
void MemoryPrefsStore::SetFloat(const std::string& key, float v) {
    if (auto* e = Find(key)) *e = {KFloat, 0, v, {}}; else values_.push_back({key, {KFloat, 0, v, {}}});
}
void MemoryPrefsStore::SetString(const std::string& key, const std::string& v) {
    if (auto* e = Find(key)) *e = {KString, 0, 0, v}; else values_.push_back({key, {KString, 0, 0, v}});
}
bool MemoryPrefsStore::HasKey(const std::string& key) { return Find(key) != nullptr; }
void MemoryPrefsStore::DeleteKey(const std::string& key) {
    std::erase_if(values_, [&](auto& p) { return p.first == key; });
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
    ~Impl() {
        sqlite3_finalize(get);
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        if (db) sqlite3_close(db);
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
    // Reads one row: kind and the statement positioned on it; false when absent.
    bool Read(const std::string& key, int& kind) {
        sqlite3_reset(get);
        sqlite3_bind_text(get, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(get) != SQLITE_ROW) return false;
        kind = sqlite3_column_int(get, 0);
        return true;
    }
    void Write(const std::string& key, int kind, auto bindValue) {
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, kind);
        bindValue(put, 3);
        if (sqlite3_step(put) != SQLITE_DONE) Log::Error(fmt::format("Prefs store: {}", sqlite3_errmsg(db)));
        sqlite3_reset(put);
    }
};

namespace {
std::unique_ptr<SqlitePrefsStore::Impl> TryOpen(const std::string& path) {
    auto impl = std::make_unique<SqlitePrefsStore::Impl>();
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(impl->db, 2000);
    // WAL with synchronous NORMAL: every statement is its own committed transaction, and a
    // killed process never loses a committed write nor leaves a store that fails to open.
    if (!impl->Exec("PRAGMA journal_mode=WAL;") || !impl->Exec("PRAGMA synchronous=NORMAL;") ||
        !impl->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") ||
        !impl->Exec("PRAGMA quick_check;"))
        return nullptr;
    if (sqlite3_prepare_v2(impl->db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &impl->get, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(impl->db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &impl->put,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(impl->db, "DELETE FROM prefs WHERE key = ?1", -1, &impl->del, nullptr) != SQLITE_OK)
        return nullptr;
    return impl;
}
}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    auto impl = TryOpen(path);
    if (!impl) {
        // Keep the unreadable file for the player (nothing is deleted), start a fresh store.
        std::string aside = fmt::format("{}.broken-{}", path, static_cast<long long>(std::time(nullptr)));
        if (!std::filesystem::exists(path, ec)) {
            Log::Error(fmt::format("Prefs store {} could not be created", path));
            return nullptr;
        }
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            Log::Error(fmt::format("Prefs store {} could not be opened, nor moved aside: {}", path, ec.message()));
            return nullptr;
        }
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(path + suffix, aside + suffix, ec);
        impl = TryOpen(path);
        if (!impl) {
            Log::Error(fmt::format("Prefs store {} could not be opened; moved it to {} but no new one could be made", path, aside));
            return nullptr;
        }
        Log::Error(fmt::format("Prefs store {} could not be opened; moved it to {} and started a new one", path, aside));
    }
    return std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(std::move(impl), path));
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
                case KInt: copy->SetInt(key, sqlite3_column_int(st, 2)); break;
                case KFloat: copy->SetFloat(key, static_cast<float>(sqlite3_column_double(st, 2))); break;
                case KString: {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    copy->SetString(key, text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, 2))) : "");
                    break;
                }
                default: break;
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return copy;
}

SqlitePrefsStore::SqlitePrefsStore(std::unique_ptr<Impl> impl, std::string path)
    : impl_(std::move(impl)), path_(std::move(path)) {}
SqlitePrefsStore::~SqlitePrefsStore() = default;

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
    int kind = 0;
    std::string v = def;
    if (impl_->Read(key, kind) && kind == KString) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 1));
        v = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(impl_->get, 1))) : std::string();
    }
    sqlite3_reset(impl_->get);
    return v;
}
void SqlitePrefsStore::SetInt(const std::string& key, int v) {
    impl_->Write(key, KInt, [v](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, v); });
}
void SqlitePrefsStore::SetFloat(const std::string& key, float v) {
    impl_->Write(key, KFloat, [v](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, v); });
}
void SqlitePrefsStore::SetString(const std::string& key, const std::string& v) {
    impl_->Write(key, KString, [&v](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    });
}
bool SqlitePrefsStore::HasKey(const std::string& key) {
    int kind = 0;
    bool has = impl_->Read(key, kind);
    sqlite3_reset(impl_->get);
    return has;
}
void SqlitePrefsStore::DeleteKey(const std::string& key) {
    sqlite3_reset(impl_->del);
    sqlite3_bind_text(impl_->del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(impl_->del);
    sqlite3_reset(impl_->del);
}
void SqlitePrefsStore::DeleteAll() { impl_->Exec("DELETE FROM prefs"); }
std::vector<std::string> SqlitePrefsStore::Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return keys;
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
