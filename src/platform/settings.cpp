/*
 * Keeps settings as pairs of strings, in memory or in an SQLite file, with typed helpers on top.
 * In the SQLite store a change becomes a numbered Write: Submit notes its values in unstored_,
 * where reads find them at once, then applies it or queues it for the writer thread. Ended settles
 * each finished write and gathers failed ones in unsaved_, which Close tries once more and
 * otherwise puts in a pending file for the next Open to read back. One mutex guards the queue and
 * the maps, and the writer lets go of it while SQLite works. The last functions choose and create
 * the data folder.
 */
#include "platform/settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/log.h"

namespace rw {

// The whole text has to be a number within int's range. "12" gives 12; "12px" gives the fallback
// because 2 of its 4 characters were used, and so does "3000000000", which is too large for an
// int. stoll throws on text without digits or beyond long long, and the catch turns that into the
// fallback too.
int SettingsStore::GetInt(const std::string& key, int fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*v, &used);
        if (used != v->size() || n < INT32_MIN || n > INT32_MAX) return fallback;
        return static_cast<int>(n);
    } catch (...) {
        return fallback;
    }
}

// The classic locale keeps the decimal point a point whatever the program's locale, matching what
// SetFloat writes. Text after the number is let pass, unlike in GetInt: "1.5 s" gives 1.5.
float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    std::istringstream in(*v);
    in.imbue(std::locale::classic());
    float f = fallback;
    if (!(in >> f)) return fallback;
    return f;
}

// The stream's default precision holds six significant digits, so 0.1234567 is stored as 0.123457.
bool SettingsStore::SetFloat(const std::string& key, float v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return Set(key, out.str());
}

std::optional<std::string> MemorySettings::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
bool MemorySettings::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    return true;
}
// True for a key that was not there as well, since it is gone either way.
bool MemorySettings::Delete(const std::string& key) {
    values_.erase(key);
    return true;
}
bool MemorySettings::DeleteAll() {
    values_.clear();
    return true;
}
std::vector<std::pair<std::string, std::string>> MemorySettings::All() const {
    return {values_.begin(), values_.end()};
}

// Built on Get, this version cannot tell a failed read from an absent key. SqliteSettings has its
// own Read, which can also answer Failed.
ReadStatus SettingsStore::Read(const std::string& key, std::string& value) const {
    auto v = Get(key);
    if (!v) return ReadStatus::Missing;
    value = std::move(*v);
    return ReadStatus::Found;
}

bool SettingsStore::SetAll(const std::vector<std::pair<std::string, std::string>>& values) {
    bool ok = true;
    // Set stands before `&& ok` so that one failure does not keep the remaining pairs from being
    // tried. Some pairs may therefore be stored when this returns false.
    for (const auto& [k, v] : values) ok = Set(k, v) && ok;
    return ok;
}

namespace {

// The steady clock does not jump when the system time is changed, so a deadline made by adding to
// Now() holds.
class RealClock final : public StoreClock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) const override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

}  // namespace

const StoreClock& StoreClock::Real() {
    // Made on the first call and kept for the rest of the process, which lets a store hold on to
    // its address.
    static const RealClock clock;
    return clock;
}

// ---- SQLite ----------------------------------------------------------------------------------

namespace {

// How long a read waits for another process's lock: reads happen on the game's thread, at the
// start and in a few menus.
constexpr int kReadWaitMs = 250;
// A write waiting for the lock tries again this often.
constexpr double kBusyStepSeconds = 0.02;

// The text is fetched before its byte count, as SQLite asks, so that the count is that of the text
// form. Passing the length keeps a value with a zero byte whole, and a NULL column gives an empty
// string.
std::string Column(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
}

// The store's file is the player's own: made 0600 before SQLite makes it (its journal files take
// the file's mode), and an older one made by the umask is narrowed.
bool PrivateFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Group and other bits are dropped from a regular file: 0644 & 0700 leaves 0600. A failed
    // chmod is let pass and the file is used as it is.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
    return true;
}

sqlite3* OpenConnection(const std::string& path, int waitMs, const char* vfs, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) {
        // SQLite mostly hands back a connection even when opening fails. It holds the message, so
        // that is read first, and it still has to be closed; sqlite3_close accepts null.
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    // With 0 no handler is installed here. A connection has a single busy handler, and the
    // writer's gets OnBusy.
    if (waitMs > 0) sqlite3_busy_timeout(db, waitMs);
    return db;
}

// The triggers that delete `companion` when `key` is written or deleted without it. They live in
// the store's file, so every program that writes the store runs them, older builds too.
std::vector<std::string> TieTriggers(const std::string& key, const std::string& companion) {
    std::vector<std::string> out;
    for (const char* when : {"INSERT", "UPDATE", "DELETE"}) {
        // A DELETE trigger has no NEW row, so the key is taken from OLD there.
        const char* row = std::string(when) == "DELETE" ? "OLD" : "NEW";
        // For key a and companion b the names are "tie INSERT a b", "tie UPDATE a b" and "tie
        // DELETE a b". Tie looks the triggers up by these names, so changing the pattern would
        // leave the old ones in the file beside new ones.
        const std::string name = std::string("tie ") + when + " " + key + " " + companion;
        // %w escapes a name inside double quotes and %Q quotes a value, so a key with a quote in
        // it stays whole. The result is SQLite's memory and goes back through sqlite3_free.
        char* sql = sqlite3_mprintf(
            "CREATE TRIGGER IF NOT EXISTS \"%w\" AFTER %s ON settings WHEN %s.key = %Q BEGIN DELETE FROM "
            "settings WHERE key = %Q; END",
            name.c_str(), when, row, key.c_str(), companion.c_str());
        out.emplace_back(sql ? sql : "");
        sqlite3_free(sql);
        out.push_back(name);
    }
    return out;  // statement, name, statement, name, ...
}

}  // namespace

// Folds writes into one final state: the newest value of a key wins, nullopt means delete, and a
// clear drops what was gathered before it. Set a, DeleteAll, Set b ends as cleared with just b,
// which ApplyUnsaved replays as the clear first and then b.
void SqliteSettings::Unsaved::Add(const Write& w) {
    switch (w.kind) {
        case Write::Kind::DeleteAll:
            cleared = true;
            values.clear();
            break;
        case Write::Kind::Set:
            for (const auto& [k, v] : w.values) values[k] = v;
            break;
        case Write::Kind::Delete:
            for (const auto& kv : w.values) values[kv.first] = std::nullopt;
            break;
        case Write::Kind::Tie:
            // A tie holds no value to keep. A later Tie call for the pair finds its triggers
            // absent and submits them again.
            break;
    }
}

std::unique_ptr<SqliteSettings> SqliteSettings::Open(const std::string& path, std::string& error,
                                                     bool background, const char* vfs,
                                                     const StoreClock* clock) {
    std::unique_ptr<SqliteSettings> s(new SqliteSettings());
    s->path_ = path;
    s->clock_ = clock ? clock : &StoreClock::Real();
    std::string why;
    if (!PrivateFile(path, why) || !(s->db_ = OpenConnection(path, kReadWaitMs, vfs, why))) {
        error = "cannot open the settings store " + path + ": " + why;
        return nullptr;
    }
    // WAL with full sync: each committed write survives a crash or a kill of the process.
    if (!Exec(s->db_, "PRAGMA journal_mode=WAL", why) || !Exec(s->db_, "PRAGMA synchronous=FULL", why) ||
        !Exec(s->db_,
              "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
              why)) {
        error = "cannot use the settings store " + path + ": " + why;
        // Leaving here destroys `s`, and its Close shuts the connection already opened.
        return nullptr;
    }
    // The writer gets its own connection, so its transactions stay apart from the reads on db_. If
    // the connection or the thread cannot be had, the store still opens, and Submit writes on the
    // caller's thread.
    if (background) {
        // The writer waits out another holder's lock by the store's clock, and less once closing.
        s->writeDb_ = OpenConnection(path, 0, vfs, why);
        if (s->writeDb_ && !Exec(s->writeDb_, "PRAGMA synchronous=FULL", why)) {
            sqlite3_close(s->writeDb_);
            s->writeDb_ = nullptr;
        }
        if (s->writeDb_) {
            // The raw pointer stays good because the object lives on the heap and Close joins the
            // writer before it closes the connection.
            sqlite3_busy_handler(s->writeDb_, &SqliteSettings::OnBusy, s.get());
            try {
                s->writer_ = std::thread([p = s.get()] { p->WriterLoop(); });
            } catch (const std::system_error&) {
                sqlite3_close(s->writeDb_);  // no thread here: writes happen at once
                s->writeDb_ = nullptr;
            }
        }
    }
    // Comes last because it submits ordinary writes: the table must exist, and whether there is a
    // writer thread must be settled.
    s->RestorePending();
    return s;
}

SqliteSettings::~SqliteSettings() {
    Close();
}

// SQLite calls this on the waiting thread; 1 means try again and 0 gives up. Both limits are read
// afresh at each call, so a Close that begins during a wait cuts it short. The last sleep is
// trimmed as well: with 0.005 seconds left it sleeps 0.005 and not 0.02.
int SqliteSettings::OnBusy(void* self, int /*tries*/) {
    auto* s = static_cast<SqliteSettings*>(self);
    const double until = std::min(s->waitUntil_.load(), s->closeDeadline_.load());
    const double now = s->clock_->Now();
    if (now >= until) return 0;
    s->clock_->Sleep(std::min(kBusyStepSeconds, until - now));
    return 1;
}

SqliteSettings::CloseReport SqliteSettings::Close() {
    // A second call, the destructor's included, gets the first report and does nothing more.
    if (closed_) return *closed_;
    CloseReport report;
    const double started = clock_->Now();
    // From here every wait for the lock ends by one deadline, the write in progress's too.
    closeDeadline_ = started + kCloseWaitSeconds;
    if (writer_.joinable()) {
        {
            // stop_ changes under the mutex so the writer cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        writer_.join();  // after every accepted write: stored, or failed into unsaved_
    }
    // What is still not stored, in one transaction: written now, or kept for the next start.
    if (!unsaved_.empty()) {
        std::string error;
        sqlite3* db = writeDb_ ? writeDb_ : db_;
        // waitUntil_ still has the limit of the last write, which may have passed; OnBusy would
        // then give up at once.
        waitUntil_ = closeDeadline_.load();
        if (db && ApplyUnsaved(db, unsaved_, error)) {
            unsaved_ = {};
        } else {
            report.stored = false;
            // A clear without any values is still one change, hence at least 1.
            const std::size_t keys = std::max<std::size_t>(unsaved_.values.size(), 1);
            std::string keepError;
            if (WritePending(unsaved_, keepError)) {
                report.kept = keys;
                LogWarning("the settings store " + path_ + " could not be written (" + error +
                           "); the latest changes are kept in " + PendingPath(path_) +
                           " and stored at the next start");
            } else {
                report.lost = keys;
                report.error = error + "; " + keepError;
                LogError("the latest progress could not be saved: the settings store " + path_ +
                         " could not be written (" + error + ") and neither could " + PendingPath(path_) +
                         " (" + keepError + ")");
            }
        }
    }
    if (report.stored && restored_) {
        std::error_code ec;
        std::filesystem::remove(PendingPath(path_), ec);  // everything it held is stored now
    }
    report.waited = clock_->Now() - started;
    // Submit tests db_ under this mutex, so a write that comes after the close finds null and is
    // refused.
    std::lock_guard<std::mutex> lock(mutex_);
    if (writeDb_) sqlite3_close(writeDb_);
    if (db_) sqlite3_close(db_);
    writeDb_ = db_ = nullptr;
    closed_ = report;
    return report;
}

bool SqliteSettings::Exec(sqlite3* db, const char* sql, std::string& error, const std::string* a,
                          const std::string* b) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (a) sqlite3_bind_text(st, 1, a->data(), static_cast<int>(a->size()), SQLITE_TRANSIENT);
    if (b) sqlite3_bind_text(st, 2, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    // Read before other calls on this connection can replace the message.
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

bool SqliteSettings::Apply(sqlite3* db, const Write& w, std::string& error) {
    // IMMEDIATE takes the write lock at the start, so the wait for another process happens here,
    // before anything has been changed.
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    switch (w.kind) {
        case Write::Kind::Set:
            // After the first failure `ok` skips the remaining pairs, and the rollback takes back
            // the ones before it.
            for (const auto& [k, v] : w.values)
                ok = ok &&
                     Exec(db,
                          "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                          "value = excluded.value",
                          error, &k, &v);
            break;
        case Write::Kind::Delete:
            for (const auto& kv : w.values)
                ok = ok && Exec(db, "DELETE FROM settings WHERE key = ?1", error, &kv.first);
            break;
        case Write::Kind::DeleteAll:
            ok = Exec(db, "DELETE FROM settings", error);
            break;
        case Write::Kind::Tie: {
            const auto triggers = TieTriggers(w.values.at(0).first, w.values.at(0).second);
            // The list alternates statement and name, so the even entries are the ones to run.
            for (std::size_t i = 0; ok && i < triggers.size(); i += 2)
                ok = Exec(db, triggers[i].c_str(), error);
            break;
        }
    }
    std::string ignored;
    // A failed COMMIT falls through to the rollback too, so the connection is free for the next
    // BEGIN. The rollback's own message goes to `ignored`, and `error` keeps the cause.
    if (ok && Exec(db, "COMMIT", error)) return true;
    Exec(db, "ROLLBACK", ignored);  // nothing of this write is stored; what was, stays
    return false;
}

bool SqliteSettings::ApplyUnsaved(sqlite3* db, const Unsaved& u, std::string& error) {
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    // The clear runs before the values, which were gathered after it and would otherwise be
    // deleted with the rest.
    bool ok = !u.cleared || Exec(db, "DELETE FROM settings", error);
    // A tied companion after its key, so the key's trigger does not delete it.
    auto isCompanion = [this](const std::string& k) {
        return std::any_of(ties_.begin(), ties_.end(), [&k](const auto& t) { return t.second == k; });
    };
    // Two passes over the same values. With k tied to c and both unsaved, the first writes k,
    // whose trigger deletes the old c, and the second writes c; the other way round the new c
    // would be lost.
    for (const bool companions : {false, true}) {
        for (const auto& [k, v] : u.values) {
            if (!ok || isCompanion(k) != companions) continue;
            ok = v ? Exec(db,
                          "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                          "value = excluded.value",
                          error, &k, &*v)
                   : Exec(db, "DELETE FROM settings WHERE key = ?1", error, &k);
        }
    }
    std::string ignored;
    if (ok && Exec(db, "COMMIT", error)) return true;
    Exec(db, "ROLLBACK", ignored);
    return false;
}

// The pending file: an SQLite file of its own (so a crash while it is written leaves the one
// before), one row per key (a null value: deleted) and a row "cleared" when the store was.
bool SqliteSettings::WritePending(const Unsaved& u, std::string& error) const {
    const std::string path = PendingPath(path_);
    if (!PrivateFile(path, error)) return false;
    // The null makes this the default VFS, whichever one Open was given; RestorePending opens the
    // file the same way.
    sqlite3* db = OpenConnection(path, kReadWaitMs, nullptr, error);
    if (!db) return false;
    // Each step runs just if the one before it worked. A clear also empties the rows kept earlier,
    // because they are older than it.
    const bool ok =
        Exec(db, "PRAGMA synchronous=FULL", error) &&
        Exec(db, "CREATE TABLE IF NOT EXISTS pending (key TEXT PRIMARY KEY NOT NULL, value TEXT)", error) &&
        Exec(db, "CREATE TABLE IF NOT EXISTS cleared (yes INTEGER NOT NULL)", error) &&
        Exec(db, "BEGIN IMMEDIATE", error) &&
        // What this store brought in at its start is part of `u`; a file it did not read (another
        // copy of the game kept it) keeps its rows under ours.
        (!(restored_ || u.cleared) ||
         (Exec(db, "DELETE FROM pending", error) && Exec(db, "DELETE FROM cleared", error))) &&
        (!u.cleared || Exec(db, "INSERT INTO cleared VALUES (1)", error));
    bool rowsOk = ok;
    for (const auto& [k, v] : u.values) {
        if (!rowsOk) break;
        // Bound by hand because Exec binds text, while a deleted key needs a real NULL in its row.
        sqlite3_stmt* st = nullptr;
        rowsOk =
            sqlite3_prepare_v2(db,
                               "INSERT INTO pending (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE "
                               "SET value = excluded.value",
                               -1, &st, nullptr) == SQLITE_OK;
        if (rowsOk) {
            sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            if (v) {
                sqlite3_bind_text(st, 2, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(st, 2);
            }
            rowsOk = sqlite3_step(st) == SQLITE_DONE;
        }
        if (!rowsOk) error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    std::string ignored;
    const bool stored = rowsOk && Exec(db, "COMMIT", error);
    // After a failure before BEGIN there is nothing to roll back; that error is dropped and the
    // first one stays in `error`.
    if (!stored) Exec(db, "ROLLBACK", ignored);
    sqlite3_close(db);
    return stored;
}

// What the last close kept goes in first, as ordinary writes: reads see it at once, and the file
// goes once it is stored (or stays for the next start, kept up to date by the close).
void SqliteSettings::RestorePending() {
    const std::string path = PendingPath(path_);
    std::error_code ec;
    // Without a pending file there is nothing to restore.
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    sqlite3* db = nullptr;
    Unsaved u;
    // Read-only, so this open does not create a file if it has gone in the meantime.
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    if (ok) ok = sqlite3_prepare_v2(db, "SELECT yes FROM cleared", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) u.cleared = true;
        // Ending on anything but DONE means the rows were cut short, and part of the changes must
        // not pass for all of them.
        ok = rc == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    // Reset so that the second finalize does not get the same statement again if the next prepare
    // is skipped; finalizing null does nothing.
    st = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(db, "SELECT key, value FROM pending ORDER BY key", -1, &st, nullptr) ==
             SQLITE_OK;
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            u.values[Column(st, 0)] = sqlite3_column_type(st, 1) == SQLITE_NULL
                                          ? std::nullopt
                                          : std::optional<std::string>(Column(st, 1));
        ok = rc == SQLITE_DONE;
    }
    // Taken before the connection is closed, since the message belongs to it.
    if (!ok) error = db ? sqlite3_errmsg(db) : "cannot open it";
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!ok) {
        // Not ours to read: set aside, once, rather than refused at every start.
        const std::string aside = path + ".unreadable";
        std::filesystem::rename(path, aside, ec);
        LogWarning("the changes kept from the last session in " + path + " cannot be read (" + error +
                   "); the file is moved to " + aside);
        return;
    }
    LogInfo("storing the changes kept from the last session (" + path + ")");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted as unsaved from the start, so a store that stays locked until the close still
        // has them to write. restored_ tells WritePending that `u` includes the old rows, which it
        // may then replace.
        unsaved_ = u;
        restored_ = true;
    }
    Write w;
    // The clear is submitted ahead of the values, because the writes are done in order and it
    // would take them along.
    if (u.cleared) {
        w.kind = Write::Kind::DeleteAll;
        Submit(w);
    }
    Write set, del;
    set.kind = Write::Kind::Set;
    del.kind = Write::Kind::Delete;
    // Keys with a value go to `set` and the others to `del`. The empty text paired with a deleted
    // key is not used: deleting reads just the key.
    for (const auto& [k, v] : u.values) (v ? set : del).values.emplace_back(k, v.value_or(""));
    if (!set.values.empty()) Submit(std::move(set));
    if (!del.values.empty()) Submit(std::move(del));
}

void SqliteSettings::Tie(const std::string& key, const std::string& companion) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tying the same pair again does nothing.
        if (std::find(ties_.begin(), ties_.end(), std::make_pair(key, companion)) != ties_.end()) return;
        // Noted even when the file already has the triggers, because Submit and ApplyUnsaved order
        // their writes by this list.
        ties_.emplace_back(key, companion);
    }
    // Made once in the store's file; a store that has them needs no write.
    const auto triggers = TieTriggers(key, companion);
    bool made = db_ != nullptr;
    // Starts at 1 to visit the names. One absent trigger is enough to submit the whole tie, and IF
    // NOT EXISTS passes over those already there.
    for (std::size_t i = 1; made && i < triggers.size(); i += 2) {
        sqlite3_stmt* st = nullptr;
        made = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?1", -1,
                                  &st, nullptr) == SQLITE_OK;
        if (made) {
            sqlite3_bind_text(st, 1, triggers[i].data(), static_cast<int>(triggers[i].size()),
                              SQLITE_TRANSIENT);
            made = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    if (made) return;
    Write w;
    w.kind = Write::Kind::Tie;
    w.values = {{key, companion}};
    Submit(std::move(w));
}

bool SqliteSettings::Submit(Write w) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!db_) return false;  // closed
    // The number later tells whether this write is still the latest one for its keys.
    w.seq = nextSeq_++;
    if (w.kind == Write::Kind::Set && !ties_.empty()) {
        // A tied companion after its key, so the key's trigger does not delete it.
        std::stable_partition(w.values.begin(), w.values.end(), [this](const auto& kv) {
            return std::none_of(ties_.begin(), ties_.end(),
                                [&kv](const auto& t) { return t.second == kv.first; });
        });
    }
    if (w.kind == Write::Kind::DeleteAll) {
        // Values waiting from before the clear no longer count. While clearing_ is set, Read calls
        // a key Missing unless a newer entry stands in unstored_.
        unstored_.clear();
        clearing_ = w.seq;
    } else if (w.kind != Write::Kind::Tie) {
        for (const auto& [k, v] : w.values)
            unstored_[k] =
                Unstored{w.kind == Write::Kind::Set ? std::optional<std::string>(v) : std::nullopt, w.seq};
    }
    // Without a writer the change is applied here with the mutex held, and the caller learns at
    // once whether it was stored.
    if (!writer_.joinable()) {
        std::string error;
        const bool stored = Apply(db_, w, error);
        if (!stored) lastError_ = error;
        Ended(w, stored, error);
        return stored;
    }
    // A write still waiting that sets the very same keys says nothing the new one does not.
    if (!queue_.empty() && queue_.back().kind == Write::Kind::Set && w.kind == Write::Kind::Set &&
        queue_.back().values.size() == w.values.size()) {
        // Keys are compared place by place, so {a, b} followed by {b, a} is queued as a second
        // write. Just the last waiting write is considered, which keeps the order among the
        // others.
        bool same = true;
        for (std::size_t i = 0; same && i < w.values.size(); ++i)
            same = queue_.back().values[i].first == w.values[i].first;
        if (same) {
            // The replaced write does not reach Ended, so the two give one result, under the new
            // number that unstored_ already has. The writer needs no wake-up, as the queue was not
            // empty. A write in progress has left the queue and cannot be replaced.
            queue_.back() = std::move(w);
            return true;
        }
    }
    queue_.push_back(std::move(w));
    // Unlocked before the notify so the writer does not wake just to wait for this mutex.
    lock.unlock();
    wake_.notify_one();
    return true;
}

// Runs with mutex_ held, from Submit when there is no writer and from WriterLoop once it has
// locked again. It brings unsaved_, unstored_, clearing_ and results_ in line with how one write
// ended.
void SqliteSettings::Ended(const Write& w, bool stored, const std::string& error) {
    if (w.kind == Write::Kind::Tie) {
        if (!stored) LogDebug("the settings store could not tie its keys: " + error);
        return;
    }
    // A failed write is kept for the close, until a stored one says something newer.
    if (!stored) {
        unsaved_.Add(w);
    } else if (w.kind == Write::Kind::DeleteAll) {
        unsaved_ = {};
    } else if (unsaved_.cleared) {
        unsaved_.Add(w);  // the clear still to come must not take this stored value with it
    } else {
        // These keys now have a newer stored value, so an older failed one must not be written
        // over it at the close.
        for (const auto& kv : w.values) unsaved_.values.erase(kv.first);
    }
    if (stored && restored_ && unsaved_.empty() && queue_.empty()) {
        restored_ = false;
        std::error_code ec;
        std::filesystem::remove(PendingPath(path_), ec);  // what the last close kept is stored
    }
    WriteResult r;
    r.stored = stored;
    r.error = error;
    if (w.kind == Write::Kind::DeleteAll) {
        // An older clear that ends must not end a newer one that is still waiting.
        if (clearing_ == w.seq) clearing_ = 0;
    } else {
        for (const auto& kv : w.values) {
            r.keys.push_back(kv.first);
            const auto it = unstored_.find(kv.first);
            // Just the latest write of a key takes its entry out. After Set v1 as number 5 and Set
            // v2 as number 6, the end of 5 leaves v2 for reads until 6 ends. A failed write drops
            // its entry too, and reads then show what the file holds.
            if (it != unstored_.end() && it->second.seq == w.seq) unstored_.erase(it);
        }
    }
    results_.push_back(std::move(r));
}

void SqliteSettings::WriterLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // stop_ alone does not end the loop: writes already accepted are each tried first, which
        // Close counts on when it joins.
        if (queue_.empty()) break;  // stopping, and every write is done
        const Write w = std::move(queue_.front());
        queue_.pop_front();
        // The write has left the queue but is not done, and Flush could not see it without this
        // flag.
        writing_ = true;
        // Released during the disk work so that Submit and Read do not wait for it.
        lock.unlock();
        std::string error;
        // Each write gets a wait of its own for another process's lock; OnBusy also holds it to
        // the close's deadline.
        waitUntil_ = clock_->Now() + kWriteWaitSeconds;
        const bool stored = Apply(writeDb_, w, error);
        lock.lock();
        writing_ = false;
        Ended(w, stored, error);
        idle_.notify_all();
    }
}

// Returns once the accepted writes have been tried, which does not mean stored; TakeWriteResults
// tells that. With no writer the queue stays empty and this returns at once.
void SqliteSettings::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::vector<WriteResult> SqliteSettings::TakeWriteResults() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WriteResult> out;
    // The swap hands the results over and leaves the list empty, so each is given out once.
    out.swap(results_);
    // A store that writes at once has said how each write went; only background results count.
    if (!writer_.joinable()) out.clear();
    return out;
}

bool SqliteSettings::HasKey(const std::string& key) const {
    std::string ignored;
    return Read(key, ignored) == ReadStatus::Found;
}

// A failed read looks like an absent key here; a caller that must tell them apart uses Read.
std::optional<std::string> SqliteSettings::Get(const std::string& key) const {
    std::string v;
    if (Read(key, v) != ReadStatus::Found) return std::nullopt;
    return v;
}

ReadStatus SqliteSettings::Read(const std::string& key, std::string& value) const {
    {
        // Waiting changes are looked at before the file. A key waiting to be deleted is Missing
        // though its row may still be there, and a key waiting to be set gives its new value.
        std::lock_guard<std::mutex> lock(mutex_);
        if (const auto it = unstored_.find(key); it != unstored_.end()) {
            if (!it->second.value) return ReadStatus::Missing;
            value = *it->second.value;
            return ReadStatus::Found;
        }
        if (clearing_ != 0) return ReadStatus::Missing;
    }
    if (!db_) return ReadStatus::Failed;  // closed
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return ReadStatus::Failed;
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // A lock held elsewhere can keep this step waiting up to kReadWaitMs, after which the read is
    // Failed and not Missing.
    const int rc = sqlite3_step(st);
    ReadStatus status = ReadStatus::Failed;
    if (rc == SQLITE_ROW) {
        value = Column(st, 0);
        status = ReadStatus::Found;
    } else if (rc == SQLITE_DONE) {
        status = ReadStatus::Missing;
    } else {
        lastError_ = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(st);
    return status;
}

bool SqliteSettings::Set(const std::string& key, const std::string& value) {
    return SetAll({{key, value}});
}

// All the pairs go in one Write and so in one transaction: all are stored or none is. With a
// writer, true means accepted, and TakeWriteResults gives the outcome.
bool SqliteSettings::SetAll(const std::vector<std::pair<std::string, std::string>>& values) {
    Write w;
    w.kind = Write::Kind::Set;
    w.values = values;
    return Submit(std::move(w));
}

bool SqliteSettings::Delete(const std::string& key) {
    Write w;
    w.kind = Write::Kind::Delete;
    w.values = {{key, ""}};
    return Submit(std::move(w));
}

bool SqliteSettings::DeleteAll() {
    Write w;
    w.kind = Write::Kind::DeleteAll;
    return Submit(std::move(w));
}

std::vector<std::pair<std::string, std::string>> SqliteSettings::All() const {
    std::map<std::string, std::string> out;
    std::map<std::string, Unstored> unstored;
    bool clearing = false;
    {
        // Copied before the file is read. A write stored in between is then seen in both places
        // with the same value; in the other order it could be missed in both.
        std::lock_guard<std::mutex> lock(mutex_);
        unstored = unstored_;
        clearing = clearing_ != 0;
    }
    sqlite3_stmt* st = nullptr;
    // During a clear the rows in the file are about to go, so just the changes made after it are
    // listed.
    if (!clearing && db_ &&
        sqlite3_prepare_v2(db_, "SELECT key, value FROM settings ORDER BY key", -1, &st, nullptr) ==
            SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) out[Column(st, 0)] = Column(st, 1);
        sqlite3_finalize(st);
    }
    for (const auto& [k, u] : unstored) {
        if (u.value) {
            out[k] = *u.value;
        } else {
            // The deletion is still waiting, so its row may have been read from the file above.
            out.erase(k);
        }
    }
    return {out.begin(), out.end()};
}

// An empty variable counts as unset. The last resort lies under the working directory and so
// depends on where the game was started.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/realmwave";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/realmwave";
    return "./realmwave-data";
}

bool EnsureFolder(const std::string& dir, std::string& error) {
    // Every folder made here is the player's own (0700, as the XDG layout asks); a folder that
    // is there already (one given with --data-dir) keeps its mode.
    std::error_code ec;
    std::filesystem::path made;
    // Grows the path one part at a time: a/b/c is tried as a, a/b and a/b/c. An absolute path
    // starts at the root, which is there already.
    for (const auto& part : std::filesystem::path(dir)) {
        made /= part;
        if (std::filesystem::is_directory(made, ec)) continue;
        // EEXIST is let pass because another process may have made the folder since the test
        // above. If something other than a folder has the name, a later mkdir or the last check
        // reports it.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the data folder " + dir + ": " + std::strerror(errno);
            return false;
        }
    }
    // Also catches an empty `dir`, for which the loop does not run at all.
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "cannot create the data folder " + dir + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace rw
