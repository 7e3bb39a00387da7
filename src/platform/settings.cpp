/*
 * Stores settings as strings, in memory or in one SQLite table, with typed reads and writes
 * layered on top. The typed helpers go through the virtual Get and Set, so both stores parse and
 * format numbers alike. The SQLite store must come from Open, which sets up the connection and
 * table before handing the object out; its writes then run through Exec. The last two functions
 * choose and create the data folder.
 */
#include "platform/settings.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace rw {

int SettingsStore::GetInt(const std::string& key, int fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*v, &used);
        // The whole string must be a number that fits an int: "12abc" and "3000000000" both give
        // the fallback. An empty string makes stoll throw and ends up there too.
        if (used != v->size() || n < INT32_MIN || n > INT32_MAX) return fallback;
        return static_cast<int>(n);
    } catch (...) {
        return fallback;
    }
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    std::istringstream in(*v);
    // The classic locale keeps the decimal point a dot whatever the program's locale is, matching
    // what SetFloat writes.
    in.imbue(std::locale::classic());
    float f = fallback;
    // A failed read overwrites f, so the fallback has to be returned by name.
    if (!(in >> f)) return fallback;
    return f;
}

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
bool MemorySettings::Delete(const std::string& key) {
    // Deleting a key that is not there also succeeds, as it does in the SQLite store, where a
    // DELETE that matches no row still completes.
    values_.erase(key);
    return true;
}
bool MemorySettings::DeleteAll() {
    values_.clear();
    return true;
}
std::vector<std::pair<std::string, std::string>> MemorySettings::All() const {
    // The map is ordered by key, giving the order that the SQLite store asks for with ORDER BY.
    return {values_.begin(), values_.end()};
}

// ---- SQLite ----------------------------------------------------------------------------------

std::unique_ptr<SqliteSettings> SqliteSettings::Open(const std::string& path, std::string& error) {
    // The object exists before the connection because SQLite usually hands back a handle even when
    // opening fails; the destructor then closes it on each early return. The constructor is
    // private, which rules out make_unique.
    std::unique_ptr<SqliteSettings> s(new SqliteSettings());
    s->path_ = path;
    const int rc =
        sqlite3_open_v2(path.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied into `error` while the connection is still open, since returning
        // destroys it.
        error = "cannot open the settings store " + path + ": " +
                (s->db_ ? sqlite3_errmsg(s->db_) : sqlite3_errstr(rc));
        return nullptr;
    }
    // Set before the first statement, so that the setup below also waits up to two seconds for a
    // lock held by another connection.
    sqlite3_busy_timeout(s->db_, 2000);
    // WAL with full sync: each committed write survives a crash or a kill of the process.
    if (!s->Exec("PRAGMA journal_mode=WAL") || !s->Exec("PRAGMA synchronous=FULL") ||
        !s->Exec(
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")) {
        error = "cannot use the settings store " + path + ": " + s->lastError_;
        return nullptr;
    }
    return s;
}

SqliteSettings::~SqliteSettings() {
    if (db_) sqlite3_close(db_);
}

// Runs one statement to its end, with `a` and `b` bound to ?1 and ?2 when given. Failure is
// reported by the result, with the text left in lastError_.
bool SqliteSettings::Exec(const char* sql, const std::string* a, const std::string* b) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    if (a) sqlite3_bind_text(st, 1, a->data(), static_cast<int>(a->size()), SQLITE_TRANSIENT);
    if (b) sqlite3_bind_text(st, 2, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    // The message is read before finalize and kept as a copy. Finalizing matters on failure too,
    // because sqlite3_close refuses a connection with open statements.
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return ok;
}

bool SqliteSettings::HasKey(const std::string& key) const {
    return Get(key).has_value();
}

// A missing key and a failed read both come back as nullopt, so the typed getters return their
// fallback in either case.
std::optional<std::string> SqliteSettings::Get(const std::string& key) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return std::nullopt;
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text is fetched before its byte count, as SQLite advises, and copied before finalize
        // frees it. Using the count keeps any zero bytes inside the value.
        out = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
}

// The key is the table's primary key, so setting an existing one runs into the conflict clause and
// updates that row instead of failing.
bool SqliteSettings::Set(const std::string& key, const std::string& value) {
    // A single statement is its own transaction.
    return Exec(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        &key, &value);
}

bool SqliteSettings::Delete(const std::string& key) {
    return Exec("DELETE FROM settings WHERE key = ?1", &key);
}

bool SqliteSettings::DeleteAll() {
    return Exec("DELETE FROM settings");
}

std::vector<std::pair<std::string, std::string>> SqliteSettings::All() const {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings ORDER BY key", -1, &st, nullptr) !=
        SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto col = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        };
        out.emplace_back(col(0), col(1));
    }
    sqlite3_finalize(st);
    return out;
}

std::string DefaultDataFolder() {
    // A variable that is set but empty counts as unset. With neither variable usable, the folder
    // is relative to the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/realmwave";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/realmwave";
    return "./realmwave-data";
}

bool EnsureFolder(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The result of create_directories is no use here, as it is false for a folder that already
    // exists. The second test catches a path that is there but is not a folder.
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot create the data folder " + dir + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

}  // namespace rw
