// The key-value preference store: int, float and string values under string keys, plus has
// and delete. Prefs is the game's facade over one store: SQLite in the data directory for the
// game (WAL journal, every write committed at once, so a killed process keeps the last
// written value), or memory for unit tests.
//
// Writes answer whether the value was stored: a full disk or a read-only directory must be
// seen by the caller, who keeps its state in memory and tries again later.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;
    // A value of another kind than asked reads as the default.
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual bool SetInt(const std::string& key, int v) = 0;
    virtual bool SetFloat(const std::string& key, float v) = 0;
    virtual bool SetString(const std::string& key, const std::string& v) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::string> Keys() = 0;
    // Writes between the two are stored together, at the end (nested pairs count as one).
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Several string values as one write: all of them are stored, or (false) none.
    virtual bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values);
    // Whether key holds exactly the text v (a string value, not a number).
    virtual bool HoldsString(const std::string& key, const std::string& v);
    // Nothing waits on the store (a scene change, going to the background): a store that
    // keeps a log folds it back now, rather than inside a later write.
    virtual void AtQuietMoment() {}
};

class MemoryPrefsStore final : public IPrefsStore {
public:
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool SetInt(const std::string& key, int v) override;
    bool SetFloat(const std::string& key, float v) override;
    bool SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() override;

private:
    struct Value {
        int kind;
        long long i;
        double f;
        std::string s;
    };
    std::vector<std::pair<std::string, Value>> values_;
    Value* Find(const std::string& key);
};

// What opening a store file found.
struct PrefsOpenReport {
    enum class EOutcome {
        Opened,     // a sound store (or a new one)
        Recovered,  // damaged: moved aside, what SQLite could still read copied into a new store
        InUse,      // another process holds the store; nothing was opened
        Failed,     // no store could be made at all
    };
    EOutcome Outcome = EOutcome::Failed;
    std::string AsidePath;     // where the damaged file went (Recovered)
    int RecoveredRecords = 0;  // records carried over into the new store (Recovered)
    std::string Problem;       // what was wrong, for the log
};

class SqlitePrefsStore final : public IPrefsStore {
public:
    // Opens (or creates) the store file and takes the lock "<path>.lock", held until the
    // store is closed (the kernel drops it when the process dies), so two games never write
    // one store. The file is checked first: a store that is not sound is moved aside to
    // "<path>.broken-<time>" (never deleted), every record SQLite can still read is copied
    // into a fresh store, and the report says so. nullptr when the lock is held elsewhere or
    // no store can be made; report (optional) tells which, else the failure is logged. Without bRepair a store that is
    // not sound is left as it is and not opened (Failed, with the problem).
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, PrefsOpenReport* report = nullptr,
                                                  bool bRepair = true);
    // Reads every value of a store into memory without writing to its folder (for a folder
    // that cannot be written); nullptr when the file is missing or not a readable store.
    static std::unique_ptr<MemoryPrefsStore> ReadCopy(const std::string& path);
    ~SqlitePrefsStore() override;

    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool SetInt(const std::string& key, int v) override;
    bool SetFloat(const std::string& key, float v) override;
    bool SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() override;
    // One transaction: many writes cost one commit (and at most one fold of the log).
    void BeginBatch() override;
    void EndBatch() override;
    // One transaction: one commit for the lot.
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override;
    // Answered from what this store last wrote or read under key when it remembers it.
    bool HoldsString(const std::string& key, const std::string& v) override;
    // Folds the log back into the store without waiting on anything.
    void AtQuietMoment() override;
    const std::string& Path() const { return path_; }
    // Runs one SQL statement on the store (maintenance: limits, checkpoints); false, logged,
    // on an error.
    bool Exec(const std::string& sql);
    // Moves what the write-ahead log holds into the store and empties the log.
    void Checkpoint();
    // "ok", or the problems SQLite's integrity check finds in the store.
    std::string IntegrityCheck();
    struct Impl;  // the open database and its prepared statements

private:
    explicit SqlitePrefsStore(std::unique_ptr<Impl> impl, std::string path, int lockFd);
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int lockFd_ = -1;
    int batchDepth_ = 0;
    // The string values this store knows it holds, by key (none: it knows the key is absent),
    // so that a save of unchanged bytes is told so without reading them back. Forgotten at
    // any doubt (a failed write, a rolled back transaction, a maintenance statement).
    std::unordered_map<std::string, std::optional<std::string>> known_;
};

class Prefs {
public:
    static void Use(std::unique_ptr<IPrefsStore> store);
    static IPrefsStore& Store();
    static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0) { return Store().GetFloat(key, def); }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Store().GetString(key, def);
    }
    static bool SetInt(const std::string& key, int v) {
        ++writes_;
        return Store().SetInt(key, v);
    }
    static bool SetFloat(const std::string& key, float v) {
        ++writes_;
        return Store().SetFloat(key, v);
    }
    static bool SetString(const std::string& key, const std::string& v) {
        ++writes_;
        return Store().SetString(key, v);
    }
    // Several values in one write (one commit), all or none.
    static bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
        ++writes_;
        return Store().SetStrings(values);
    }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static bool HoldsString(const std::string& key, const std::string& v) { return Store().HoldsString(key, v); }
    // A quiet moment for the store (IPrefsStore::AtQuietMoment).
    static void AtQuietMoment() { Store().AtQuietMoment(); }
    static bool DeleteKey(const std::string& key) {
        ++writes_;
        return Store().DeleteKey(key);
    }
    static void DeleteAll() {
        Store().DeleteAll();
        ++writes_;
    }
    // Writes made through the facade so far: a platform that must copy the store file
    // somewhere lasting (the browser) does so when this moves.
    static unsigned long long WriteCount() { return writes_; }
    // The writes made while one lives are stored together when it goes (IPrefsStore::BeginBatch).
    class Batch {
    public:
        Batch() : store_(&Store()) { store_->BeginBatch(); }
        ~Batch() { store_->EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IPrefsStore* store_;
    };

private:
    static inline unsigned long long writes_ = 0;
};

}  // namespace Engine
