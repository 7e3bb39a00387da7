// Stored settings: a persistent string key-value store (has key, get, set, delete all).
//
// SqliteSettings keeps one table in "<data folder>/settings.db"; every write is one transaction,
// synced, so a crash or kill loses at most the writes not yet stored, never an older value.
// MemorySettings is the same store in memory, for tests.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace rw {

// What reading a key gave. A read that failed (the store busy past its wait, an I/O error) is
// never taken for a missing value: a caller that would write a new value over it must not.
enum class ReadStatus { Found, Missing, Failed };

// How an accepted write ended, for a store that writes in the background: the keys it wrote and
// whether they were stored (else `error` says why; the values stored before are kept).
struct WriteResult {
    std::vector<std::string> keys;
    bool stored = false;
    std::string error;
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;  // false when the write failed
    virtual bool Delete(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    virtual std::vector<std::pair<std::string, std::string>> All() const = 0;

    // Reads `key` into `value`. The default (stores that cannot fail to read) is Get's answer.
    virtual ReadStatus Read(const std::string& key, std::string& value) const;
    // Writes every pair in one transaction: after a crash or a failure either all are stored or
    // none is. The default writes them one by one (stores that cannot fail half-way).
    virtual bool SetAll(const std::vector<std::pair<std::string, std::string>>& values);
    // The results of background writes since the last call, oldest first (none for a store that
    // writes at once: its Set says how the write went).
    virtual std::vector<WriteResult> TakeWriteResults() { return {}; }
    // Returns once every write accepted so far has ended (stored or failed).
    virtual void Flush() {}
    // Whether writes end later, in the background (a true from Set then means only "accepted").
    virtual bool WritesLater() const { return false; }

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

// The SQLite store writes on a thread of its own, so a write never holds up a frame: not the
// disk's sync, not another process holding the store's lock (which it waits out there). Until a
// write is stored, reads on this store see the value it wrote; a write that then fails is
// reported through TakeWriteResults, and reads see the stored value again. Each write is one
// transaction, applied in order; a write waiting behind another that sets the same keys is
// replaced by the newer one (only the latest record matters). Where no thread can be started,
// writes happen at once. The destructor waits for every accepted write.
class SqliteSettings final : public SettingsStore {
  public:
    // Opens (creating when missing, readable by its owner alone) the store at `path`. On failure
    // returns nullptr and sets `error` to one line naming the path and the reason.
    // `background` false writes at once, on the caller's thread. `vfs` names the SQLite file
    // system to use (null: the system's; tests pass one that fails on purpose).
    static std::unique_ptr<SqliteSettings> Open(const std::string& path, std::string& error,
                                                bool background = true, const char* vfs = nullptr);
    ~SqliteSettings() override;

    bool HasKey(const std::string& key) const override;
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    bool DeleteAll() override;
    std::vector<std::pair<std::string, std::string>> All() const override;
    ReadStatus Read(const std::string& key, std::string& value) const override;
    bool SetAll(const std::vector<std::pair<std::string, std::string>>& values) override;
    std::vector<WriteResult> TakeWriteResults() override;
    void Flush() override;
    bool WritesLater() const override { return writer_.joinable(); }

    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }

  private:
    struct Write {
        enum class Kind { Set, Delete, DeleteAll } kind = Kind::Set;
        std::vector<std::pair<std::string, std::string>> values;  // Set; Delete: the keys
        std::uint64_t seq = 0;
    };
    struct Unstored {
        std::optional<std::string> value;  // none: deleted
        std::uint64_t seq = 0;
    };

    SqliteSettings() = default;
    bool Submit(Write w);
    bool Apply(sqlite3* db, const Write& w, std::string& error);
    void WriterLoop();
    void Ended(const Write& w, bool stored, const std::string& error);  // with mutex_ held
    static bool Exec(sqlite3* db, const char* sql, std::string& error, const std::string* a = nullptr,
                     const std::string* b = nullptr);

    sqlite3* db_ = nullptr;       // reads; writes too when there is no writer
    sqlite3* writeDb_ = nullptr;  // the writer's own connection
    std::string path_;
    mutable std::string lastError_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Write> queue_;
    bool writing_ = false;
    bool stop_ = false;
    std::uint64_t nextSeq_ = 1;
    std::map<std::string, Unstored> unstored_;  // accepted, not yet stored
    std::uint64_t clearing_ = 0;                // a DeleteAll accepted, not yet stored (its seq)
    std::vector<WriteResult> results_;
    std::thread writer_;
};

// The user's data folder: --data-dir, else $XDG_DATA_HOME/realmwave, else ~/.local/share/realmwave.
std::string DefaultDataFolder();
// Creates the folder (and parents); false with a message when it cannot.
bool EnsureFolder(const std::string& dir, std::string& error);

}  // namespace rw
