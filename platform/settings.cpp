#include "platform/settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {
namespace fs = std::filesystem;

struct SettingsStore::Db {
    sqlite3* conn = nullptr;
    sqlite3_stmt* get = nullptr;    ///< value of ?1
    sqlite3_stmt* set = nullptr;    ///< ?1 := ?2
    sqlite3_stmt* del = nullptr;    ///< remove ?1
    sqlite3_stmt* clear = nullptr;  ///< remove all

    ~Db() {
        for (sqlite3_stmt* s : {get, set, del, clear}) sqlite3_finalize(s);
        sqlite3_close(conn);
    }
};

namespace {

// Why an open failed: the file is unusable as a settings database (set it aside), or it
// could not be reached at all (leave it alone).
enum class OpenFailure { None, Unusable, Unreachable };

struct Opened {
    std::unique_ptr<SettingsStore::Db> db;
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    bool passedCheck = false;  ///< the quick check said "ok": its values can be trusted
};

// Only a file that cannot be reached at all, or that another program holds locked, is left
// where it is. Every other failure (not a database, corrupt, a schema SQLite cannot read and
// answers "too big" or "out of memory" for, read-only, a failed trial write) sets it aside:
// otherwise every launch would run on an in-memory store and lose the child's coins.
OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenFailure::Unreachable;
        default:
            return OpenFailure::Unusable;
    }
}

// The one table of a settings file, exactly as SQLite keeps its text.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// The schema of the file: each object's type, name and text, in name order. A file holds
// either nothing yet or exactly the settings table with its key index; anything else (a
// trigger that undoes writes, a view, another table) means another program wrote it.
int CheckSchema(sqlite3* conn, bool& empty, std::string& reason) {
    sqlite3_stmt* list = nullptr;
    int rc = sqlite3_prepare_v2(conn, "SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY name", -1,
                                &list, nullptr);
    std::vector<std::pair<std::string, std::string>> found;  // (type name, sql)
    while (rc == SQLITE_OK && (rc = sqlite3_step(list)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(list, column));
            return std::string(t ? t : "");
        };
        found.emplace_back(text(0) + " " + text(1), text(2));
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) reason = sqlite3_errmsg(conn);
    sqlite3_finalize(list);
    if (rc != SQLITE_OK) return rc;
    empty = found.empty();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"table settings", kCreateTable}, {"index sqlite_autoindex_settings_1", ""}};
    if (empty || found == expected) return SQLITE_OK;
    reason = "unexpected schema:";
    for (auto& [what, sql] : found) reason += " " + what + ";";
    reason.pop_back();
    return SQLITE_CORRUPT;
}

// A write that changes nothing in the end, committed like a real one: it fails on a file
// that opens but cannot be written (read-only, a newer format version, no room for the
// journal in its folder, damage that the quick check does not see).
int TrialWrite(sqlite3* conn, std::string& reason) {
    const int rc = sqlite3_exec(conn,
                                "BEGIN IMMEDIATE;"
                                "INSERT INTO settings(key, value) VALUES('pawlour.trial-write', 0) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value;"
                                "DELETE FROM settings WHERE key = 'pawlour.trial-write';"
                                "COMMIT",
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("a trial write failed: ") + sqlite3_errmsg(conn);
        sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

// The database's own check of its pages; a garbage file fails here or before.
int QuickCheck(sqlite3* conn, std::string& reason) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const std::string verdict = text ? text : "";
            rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK) reason = verdict;
        }
    }
    if (rc != SQLITE_OK && reason.empty()) reason = sqlite3_errmsg(conn);
    sqlite3_finalize(check);
    return rc;
}

Opened OpenDb(const std::string& path) {
    Opened out;
    auto db = std::make_unique<SettingsStore::Db>();
    const char* file = path.empty() ? ":memory:" : path.c_str();
    int rc = sqlite3_open_v2(file, &db->conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        out.failure = Classify(code);
        if (out.reason.empty()) out.reason = sqlite3_errmsg(db->conn);
        return std::move(out);
    };
    if (rc != SQLITE_OK) {
        out.failure = OpenFailure::Unreachable;
        out.reason = db->conn ? sqlite3_errmsg(db->conn) : sqlite3_errstr(rc);
        return out;
    }
    sqlite3_busy_timeout(db->conn, 1000);
    if ((rc = QuickCheck(db->conn, out.reason)) != SQLITE_OK) return fail(rc);
    out.passedCheck = true;
    if (sqlite3_db_readonly(db->conn, "main") == 1) {
        out.reason = "the file is read-only";
        return fail(SQLITE_READONLY);
    }
    bool empty = false;
    if ((rc = CheckSchema(db->conn, empty, out.reason)) != SQLITE_OK) return fail(rc);
    // synchronous=FULL: a committed write is on the disk before the call returns.
    rc = sqlite3_exec(db->conn, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && empty) rc = sqlite3_exec(db->conn, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&db->get, "SELECT value FROM settings WHERE key = ?1"},
        {&db->set, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&db->del, "DELETE FROM settings WHERE key = ?1"},
        {&db->clear, "DELETE FROM settings"},
    };
    for (auto [stmt, sql] : statements)
        if ((rc = sqlite3_prepare_v2(db->conn, sql, -1, stmt, nullptr)) != SQLITE_OK) return fail(rc);
    if (!path.empty() && (rc = TrialWrite(db->conn, out.reason)) != SQLITE_OK) return fail(rc);
    out.db = std::move(db);
    return out;
}

// Copies every value of the settings table of `from` into the store `to`; returns how many.
int CopyValues(sqlite3* from, SettingsStore::Db& to) {
    sqlite3_stmt* all = nullptr;
    int copied = 0;
    if (sqlite3_prepare_v2(from, "SELECT key, value FROM settings", -1, &all, nullptr) == SQLITE_OK) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            sqlite3_bind_value(to.set, 1, sqlite3_column_value(all, 0));
            sqlite3_bind_int64(to.set, 2, sqlite3_column_int64(all, 1));
            if (sqlite3_step(to.set) == SQLITE_DONE) ++copied;
            sqlite3_reset(to.set);
        }
    }
    sqlite3_finalize(all);
    sqlite3_clear_bindings(to.set);
    return copied;
}

// Copies the values of the database file at `path` into `to` when the file holds the settings
// table as the game makes it (whatever else it holds: a trigger does not run on a read).
// Returns how many were copied.
int CopyValuesOf(const std::string& path, SettingsStore::Db& to) {
    sqlite3* file = nullptr;
    int copied = 0;
    if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* table = nullptr;
        bool ours = false;
        if (sqlite3_prepare_v2(file, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'settings'", -1,
                               &table, nullptr) == SQLITE_OK &&
            sqlite3_step(table) == SQLITE_ROW) {
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(table, 0));
            ours = sql && std::string_view(sql) == kCreateTable;
        }
        sqlite3_finalize(table);
        if (ours) {
            sqlite3_exec(to.conn, "BEGIN", nullptr, nullptr, nullptr);  // one commit for them all
            copied = CopyValues(file, to);
            sqlite3_exec(to.conn, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(file);
    return copied;
}

// Said once per store, on standard error: the game goes on, but nothing it saves will last.
void SayKeptInMemory(const std::string& path, const std::string& reason) {
    std::cerr << "pawlour: settings: cannot write \"" << path << "\" (" << reason
              << "); settings are kept in memory for this run\n";
}

// "20240131-235959" in UTC: when the bad file was set aside.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames `path` (with any journal SQLite left beside it, which belongs to the bad file and
// must not be replayed into the fresh one) to `path.corrupt-<time>`; returns the new name.
std::string SetAside(const std::string& path, std::error_code& ec) {
    std::string aside = path + ".corrupt-" + TimeStamp();
    for (int n = 2; fs::exists(aside); ++n) aside = path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return aside;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs a statement that returns no row; on failure returns what went wrong.
std::optional<std::string> Run(sqlite3* conn, sqlite3_stmt* stmt, std::string_view what) {
    const int rc = sqlite3_step(stmt);
    std::optional<std::string> error;
    if (rc != SQLITE_DONE) error = "could not " + std::string(what) + ": " + sqlite3_errmsg(conn);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return error;
}

std::optional<std::string> Set(SettingsStore::Db& db, std::string_view key, int value) {
    BindKey(db.set, key);
    sqlite3_bind_int64(db.set, 2, value);
    return Run(db.conn, db.set, "save \"" + std::string(key) + "\"");
}

std::optional<std::string> Delete(SettingsStore::Db& db, std::string_view key) {
    BindKey(db.del, key);
    return Run(db.conn, db.del, "delete \"" + std::string(key) + "\"");
}

std::optional<std::string> Clear(SettingsStore::Db& db) { return Run(db.conn, db.clear, "delete all settings"); }

}  // namespace

SettingsStore::SettingsStore(std::string path, std::unique_ptr<Db> db) : path_(std::move(path)), db_(std::move(db)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    Opened opened = OpenDb("");
    return std::unique_ptr<SettingsStore>(new SettingsStore("", std::move(opened.db)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path) {
    if (path.empty()) {
        Log::Warning("settings: no place for the settings file is known; settings are kept in memory only");
        return InMemory();
    }
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    Opened opened = OpenDb(path);
    if (opened.failure == OpenFailure::Unusable) {
        opened.db.reset();  // closes the bad file before it is renamed
        // A file that cannot be set aside cannot be replaced either: leave it, read what it
        // holds into memory.
        const bool trusted = opened.passedCheck;
        const std::string why = opened.reason;
        const std::string aside = SetAside(path, ec);
        if (!ec) {
            opened = OpenDb(path);
            // A file that is whole but cannot be written keeps its values: the child's coins
            // move into the fresh file. A damaged one gives nothing.
            const int kept = trusted && opened.db ? CopyValuesOf(aside, *opened.db) : 0;
            Log::Info("settings: \"" + path + "\" is not a usable settings database (" + why +
                      "); moved it to \"" + aside + "\" and started " +
                      (kept ? "a fresh file with the " + std::to_string(kept) + " values it held" : "with empty settings"));
        } else {
            opened.failure = OpenFailure::Unreachable;
            opened.reason += "; it could not be moved aside: " + ec.message();
        }
    }
    if (!opened.db) {
        SayKeptInMemory(path, opened.reason);
        auto memory = OpenDb("").db;
        CopyValuesOf(path, *memory);  // what it holds keeps showing
        return std::unique_ptr<SettingsStore>(new SettingsStore("", std::move(memory)));
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(path, std::move(opened.db)));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    BindKey(db_->get, key);
    int value = defaultValue;
    const int rc = sqlite3_step(db_->get);
    if (rc == SQLITE_ROW) {
        const sqlite3_int64 stored = sqlite3_column_int64(db_->get, 0);
        value = static_cast<int>(std::clamp<sqlite3_int64>(stored, INT_MIN, INT_MAX));
    } else if (rc != SQLITE_DONE) {
        Log::Warning("settings: could not read \"" + std::string(key) + "\": " + sqlite3_errmsg(db_->conn));
    }
    sqlite3_reset(db_->get);
    sqlite3_clear_bindings(db_->get);
    return value;
}

bool SettingsStore::HasKey(std::string_view key) const {
    BindKey(db_->get, key);
    const bool found = sqlite3_step(db_->get) == SQLITE_ROW;
    sqlite3_reset(db_->get);
    sqlite3_clear_bindings(db_->get);
    return found;
}

// A write the file refuses (its disk turned read-only, it was damaged under the game) is
// made again in memory, where the rest of the run reads it back.
void SettingsStore::SetInt(std::string_view key, int value) {
    if (auto error = Set(*db_, key, value)) {
        KeepInMemory(*error);
        Set(*db_, key, value);
    }
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto error = Delete(*db_, key)) {
        KeepInMemory(*error);
        Delete(*db_, key);
    }
}

void SettingsStore::DeleteAll() {
    if (auto error = Clear(*db_)) {
        KeepInMemory(*error);
        Clear(*db_);
    }
}

void SettingsStore::KeepInMemory(const std::string& reason) {
    auto memory = OpenDb("").db;
    CopyValues(db_->conn, *memory);  // what the file still gives
    if (!path_.empty()) SayKeptInMemory(path_, reason);
    db_ = std::move(memory);
    path_.clear();
}

std::string DefaultSettingsPath() {
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/pawlour/settings.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/pawlour/settings.db";
    return "";
}

SettingsStore& Settings() { return Runtime::Current().Settings(); }

}  // namespace pawlour
