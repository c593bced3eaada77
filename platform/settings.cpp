#include "platform/settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>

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
};

OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a database, but its "settings" table has another shape
            return OpenFailure::Unusable;
        default:
            return OpenFailure::Unreachable;
    }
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
    // synchronous=FULL: a committed write is on the disk before the call returns.
    rc = sqlite3_exec(db->conn,
                      "PRAGMA synchronous = FULL;"
                      "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                      nullptr, nullptr, nullptr);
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
    out.db = std::move(db);
    return out;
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

// Runs a statement that returns no row; logs a failure.
void Run(sqlite3* conn, sqlite3_stmt* stmt, std::string_view what) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        Log::Warning("settings: could not " + std::string(what) + ": " + sqlite3_errmsg(conn));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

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
        const std::string aside = SetAside(path, ec);
        if (!ec) {
            Log::Info("settings: \"" + path + "\" is not a usable settings database (" + opened.reason +
                      "); moved it to \"" + aside + "\" and started with empty settings");
            opened = OpenDb(path);
        } else {
            opened.failure = OpenFailure::Unreachable;
            opened.reason += "; it could not be moved aside: " + ec.message();
        }
    }
    if (!opened.db) {
        Log::Warning("settings: cannot use \"" + path + "\" (" + opened.reason +
                     "); settings are kept in memory only");
        return InMemory();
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

void SettingsStore::SetInt(std::string_view key, int value) {
    BindKey(db_->set, key);
    sqlite3_bind_int64(db_->set, 2, value);
    Run(db_->conn, db_->set, "save \"" + std::string(key) + "\"");
}

void SettingsStore::DeleteKey(std::string_view key) {
    BindKey(db_->del, key);
    Run(db_->conn, db_->del, "delete \"" + std::string(key) + "\"");
}

void SettingsStore::DeleteAll() { Run(db_->conn, db_->clear, "delete all settings"); }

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
