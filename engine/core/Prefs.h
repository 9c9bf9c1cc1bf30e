// The key-value preference store: int, float and string values under string keys, plus has
// and delete. Prefs is the game's facade over one store: SQLite in the data directory for the
// game (WAL journal, every write committed at once, so a killed process keeps the last
// written value), or memory for unit tests.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;
    // A value of another kind than asked reads as the default.
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual void SetInt(const std::string& key, int v) = 0;
    virtual void SetFloat(const std::string& key, float v) = 0;
    virtual void SetString(const std::string& key, const std::string& v) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::string> Keys() = 0;
};

class MemoryPrefsStore final : public IPrefsStore {
public:
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() override;

private:
    struct Value { int kind; long long i; double f; std::string s; };
    std::vector<std::pair<std::string, Value>> values_;
    Value* Find(const std::string& key);
};

class SqlitePrefsStore final : public IPrefsStore {
public:
    // Opens (or creates) the store file. A file that is not a readable store is moved aside
    // to "<path>.broken-<time>" and a fresh store is made, so the game can always start.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);
    ~SqlitePrefsStore() override;

    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() override;
    const std::string& Path() const { return path_; }
    struct Impl;  // the open database and its prepared statements

private:
    explicit SqlitePrefsStore(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

class Prefs {
public:
    static void Use(std::unique_ptr<IPrefsStore> store);
    static IPrefsStore& Store();
    static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0) { return Store().GetFloat(key, def); }
    static std::string GetString(const std::string& key, const std::string& def = "") { return Store().GetString(key, def); }
    static void SetInt(const std::string& key, int v) { Store().SetInt(key, v); ++writes_; }
    static void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); ++writes_; }
    static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); ++writes_; }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); ++writes_; }
    static void DeleteAll() { Store().DeleteAll(); ++writes_; }
    // Writes made through the facade so far: a platform that must copy the store file
    // somewhere lasting (the browser) does so when this moves.
    static unsigned long long WriteCount() { return writes_; }

private:
    static inline unsigned long long writes_ = 0;
};

}  // namespace Engine
