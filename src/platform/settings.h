// Stored settings: a persistent string key-value store (has key, get, set, delete all).
//
// SqliteSettings keeps one table in "<data folder>/settings.db"; every write is one transaction,
// synchronous, so a crash or kill loses at most the write in flight, never an older value.
// MemorySettings is the same store in memory, for tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace rw {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;  // false when the write failed
    virtual bool Delete(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    virtual std::vector<std::pair<std::string, std::string>> All() const = 0;

    std::string GetString(const std::string& key, const std::string& fallback = "") const {
        return Get(key).value_or(fallback);
    }
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool SetInt(const std::string& key, int v) { return Set(key, std::to_string(v)); }
    bool SetFloat(const std::string& key, float v);
};

class MemorySettings final : public SettingsStore {
  public:
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    bool DeleteAll() override;
    std::vector<std::pair<std::string, std::string>> All() const override;

  private:
    std::map<std::string, std::string> values_;
};

class SqliteSettings final : public SettingsStore {
  public:
    // Opens (creating when missing) the store at `path`. On failure returns nullptr and sets
    // `error` to one line naming the path and the reason.
    static std::unique_ptr<SqliteSettings> Open(const std::string& path, std::string& error);
    ~SqliteSettings() override;

    bool HasKey(const std::string& key) const override;
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    bool DeleteAll() override;
    std::vector<std::pair<std::string, std::string>> All() const override;
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }

  private:
    SqliteSettings() = default;
    bool Exec(const char* sql, const std::string* a = nullptr, const std::string* b = nullptr);
    sqlite3* db_ = nullptr;
    std::string path_;
    mutable std::string lastError_;
};

// The user's data folder: --data-dir, else $XDG_DATA_HOME/realmwave, else ~/.local/share/realmwave.
std::string DefaultDataFolder();
// Creates the folder (and parents); false with a message when it cannot.
bool EnsureFolder(const std::string& dir, std::string& error);

}  // namespace rw
