// Stored settings: a persistent string key-value store (has key, get, set, delete all).
//
// SqliteSettings keeps one table in "<data folder>/settings.db"; every write is one transaction,
// synced, so a crash or kill loses at most the writes not yet stored, never an older value.
// MemorySettings is the same store in memory, for tests.
#pragma once

#include <atomic>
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

// The clock a store waits by when another process holds its lock: the real one, or a test's.
struct StoreClock {
    virtual ~StoreClock() = default;
    virtual double Now() const = 0;                // seconds, from any fixed point
    virtual void Sleep(double seconds) const = 0;  // wait that long
    static const StoreClock& Real();
};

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
    // Ties `companion` to `key`: whoever writes or deletes `key` alone (an older build that knows
    // nothing of the companion) deletes the companion with it, so a companion is never left over
    // from another value of `key`. Write `key` before `companion` in one SetAll to keep both.
    // Stores that no other program opens need nothing (the default).
    virtual void Tie(const std::string& /*key*/, const std::string& /*companion*/) {}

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
// writes happen at once.
//
// Closing is prompt: whatever is not stored yet (writes still waiting, and writes that failed and
// were not replaced by a stored one since) gets one last transaction, which waits for another
// holder's lock kCloseWaitSeconds at most in all. What still cannot be stored is kept in a file
// of its own beside the store (PendingPath) and stored at the next Open, before anything else:
// a locked store at quit loses nothing. Close says how it went, and logs it.
class SqliteSettings final : public SettingsStore {
  public:
    // How long a write waits for another holder's lock while the game runs (off the frame).
    static constexpr double kWriteWaitSeconds = 5.0;
    // How long closing waits for it, in all.
    static constexpr double kCloseWaitSeconds = 1.0;

    // Opens (creating when missing, readable by its owner alone) the store at `path`. On failure
    // returns nullptr and sets `error` to one line naming the path and the reason.
    // `background` false writes at once, on the caller's thread. `vfs` names the SQLite file
    // system to use (null: the system's; tests pass one that fails on purpose); `clock` the clock
    // lock waits go by (null: the real one; it must outlive the store).
    static std::unique_ptr<SqliteSettings> Open(const std::string& path, std::string& error,
                                                bool background = true, const char* vfs = nullptr,
                                                const StoreClock* clock = nullptr);
    ~SqliteSettings() override;

    // How closing went: every change stored, or how many keys were kept in the pending file (or
    // lost, when even that could not be written: `error` says why), and how long it waited.
    struct CloseReport {
        bool stored = true;
        std::size_t kept = 0;
        std::size_t lost = 0;
        double waited = 0.0;  // seconds, by the store's clock
        std::string error;
    };
    // Stores what it can, keeps the rest (see above), and closes. Later calls return the first
    // report; the destructor closes a store that is still open.
    CloseReport Close();
    // The file that holds what could not be stored at the last close.
    static std::string PendingPath(const std::string& storePath) { return storePath + ".pending"; }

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
    void Tie(const std::string& key, const std::string& companion) override;

    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }

  private:
    struct Write {
        enum class Kind { Set, Delete, DeleteAll, Tie } kind = Kind::Set;
        std::vector<std::pair<std::string, std::string>> values;  // Set; Delete: the keys
        std::uint64_t seq = 0;
    };
    struct Unstored {
        std::optional<std::string> value;  // none: deleted
        std::uint64_t seq = 0;
    };

    // Changes not stored: the latest value of each key (none: deleted), after a clear or not.
    struct Unsaved {
        bool cleared = false;
        std::map<std::string, std::optional<std::string>> values;
        bool empty() const { return !cleared && values.empty(); }
        void Add(const Write& w);
    };

    SqliteSettings() = default;
    bool Submit(Write w);
    bool Apply(sqlite3* db, const Write& w, std::string& error);
    bool ApplyUnsaved(sqlite3* db, const Unsaved& u, std::string& error);
    void WriterLoop();
    void Ended(const Write& w, bool stored, const std::string& error);  // with mutex_ held
    // The other holder's lock: wait a little and try again (1), or give up (0).
    static int OnBusy(void* self, int tries);
    void RestorePending();
    bool WritePending(const Unsaved& u, std::string& error) const;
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
    // Failed writes not replaced by a stored one since, and what the pending file brought: both
    // are stored at the close, or kept for the next start.
    Unsaved unsaved_;
    bool restored_ = false;  // this store read the pending file at its start (and it is still there)
    std::vector<std::pair<std::string, std::string>> ties_;  // key, companion
    const StoreClock* clock_ = nullptr;
    std::atomic<double> waitUntil_{0.0};  // the writer's current write gives up then
    std::atomic<double> closeDeadline_{1e300};
    std::optional<CloseReport> closed_;
    std::thread writer_;
};

// The user's data folder: --data-dir, else $XDG_DATA_HOME/realmwave, else ~/.local/share/realmwave.
std::string DefaultDataFolder();
// Creates the folder (and parents); false with a message when it cannot.
bool EnsureFolder(const std::string& dir, std::string& error);

}  // namespace rw
