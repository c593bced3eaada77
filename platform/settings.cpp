#include "platform/settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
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
    sqlite3_stmt* add = nullptr;    ///< ?1 := ?1 + ?2, inside the int range
    sqlite3_stmt* del = nullptr;    ///< remove ?1
    sqlite3_stmt* clear = nullptr;  ///< remove all

    ~Db() {
        for (sqlite3_stmt* s : {get, set, add, del, clear}) sqlite3_finalize(s);
        sqlite3_close(conn);
    }
};

namespace {

// Why an open failed: the file is damaged (set it aside, keep what it still gives), or it
// cannot be written now (leave it exactly as it is and play on from memory).
enum class OpenFailure { None, Damaged, CannotWriteNow };

struct Opened {
    std::unique_ptr<SettingsStore::Db> db;
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    int code = SQLITE_OK;  ///< SQLite's answer to the step that failed
};

// A full disk, an I/O error, a lock another game or program holds, a file or folder the
// game may not write: none of them says anything about the file's bytes, and setting a good
// file aside for them would lose the child's coins for good. Only SQLite's word that the file
// is not a database or is malformed means damage; while the file is being checked, an answer
// outside both lists (a schema SQLite cannot even read) is damage too.
OpenFailure Classify(int rc, bool checking = false) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return OpenFailure::CannotWriteNow;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return OpenFailure::Damaged;
        default:
            return checking ? OpenFailure::Damaged : OpenFailure::CannotWriteNow;
    }
}

// The one table of a settings file, exactly as SQLite keeps its text.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

constexpr const char* kCreateTableIfMissing =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Every row of the table, read without its key index: an index that misses a row must not
// hide the child's coins.
constexpr const char* kEveryRow = "SELECT key, value FROM settings NOT INDEXED";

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
// that opens but cannot be written now (a full disk, a lock, a newer format version).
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

// The database's full check of its pages and of every index against its table; a garbage
// file fails here or before. (The quick check passes a key index that misses a row.)
int IntegrityCheck(sqlite3* conn, std::string& reason) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(conn, "PRAGMA integrity_check(1)", -1, &check, nullptr);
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

// A commit appends to the -wal file and syncs nothing; a checkpoint syncs. A crash of the
// game cannot lose what the system was handed, a power cut at most the last moments.
int UseWriteAheadLog(sqlite3* conn, std::string& reason) {
    int rc = sqlite3_exec(conn, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(conn, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) reason = sqlite3_errmsg(conn);
    return rc;
}

Opened OpenDb(const std::string& path) {
    Opened out;
    auto db = std::make_unique<SettingsStore::Db>();
    const bool inMemory = path.empty();
    int rc = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &db->conn,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, bool checking = false) {
        out.failure = Classify(code, checking);
        out.code = code;
        if (out.reason.empty()) out.reason = db->conn ? sqlite3_errmsg(db->conn) : sqlite3_errstr(code);
        return std::move(out);
    };
    if (rc != SQLITE_OK) return fail(SQLITE_CANTOPEN);
    // Another game on the same file holds its lock for one commit at a time.
    sqlite3_busy_timeout(db->conn, 2000);
    if ((rc = IntegrityCheck(db->conn, out.reason)) != SQLITE_OK) return fail(rc, /*checking=*/true);
    if (sqlite3_db_readonly(db->conn, "main") == 1) {
        out.reason = "the file is read-only";
        return fail(SQLITE_READONLY);
    }
    bool empty = false;
    if ((rc = CheckSchema(db->conn, empty, out.reason)) != SQLITE_OK) return fail(rc, /*checking=*/true);
    if (!inMemory && (rc = UseWriteAheadLog(db->conn, out.reason)) != SQLITE_OK) return fail(rc);
    // A second game may make the table between the look and this (SQLite keeps the text
    // without "IF NOT EXISTS", so the schema still reads as ours).
    if (empty && (rc = sqlite3_exec(db->conn, kCreateTableIfMissing, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&db->get, "SELECT value FROM settings WHERE key = ?1"},
        {&db->set, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        // The sum is made by SQLite from what the file holds at this moment, and kept inside
        // a 32-bit int: past either end it stays at that end instead of wrapping round.
        {&db->add, "INSERT INTO settings(key, value) VALUES(?1, max(-2147483648, min(2147483647, ?2))) "
                   "ON CONFLICT(key) DO UPDATE SET value = max(-2147483648, min(2147483647, value + ?2))"},
        {&db->del, "DELETE FROM settings WHERE key = ?1"},
        {&db->clear, "DELETE FROM settings"},
    };
    for (auto [stmt, sql] : statements)
        if ((rc = sqlite3_prepare_v2(db->conn, sql, -1, stmt, nullptr)) != SQLITE_OK) return fail(rc);
    if (!inMemory && (rc = TrialWrite(db->conn, out.reason)) != SQLITE_OK) return fail(rc);
    out.db = std::move(db);
    return out;
}

// Copies every row of the settings table of `from` that can be read into the store `to`, in
// one commit; a damaged table gives the rows before the damage. Returns how many.
int CopyValues(sqlite3* from, SettingsStore::Db& to) {
    sqlite3_stmt* all = nullptr;
    int copied = 0;
    sqlite3_exec(to.conn, "BEGIN", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(from, kEveryRow, -1, &all, nullptr) == SQLITE_OK) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            sqlite3_bind_value(to.set, 1, sqlite3_column_value(all, 0));
            sqlite3_bind_int64(to.set, 2, sqlite3_column_int64(all, 1));
            if (sqlite3_step(to.set) == SQLITE_DONE) ++copied;
            sqlite3_reset(to.set);
        }
    }
    sqlite3_finalize(all);
    sqlite3_clear_bindings(to.set);
    sqlite3_exec(to.conn, "COMMIT", nullptr, nullptr, nullptr);
    return copied;
}

// An "immutable" URI of `path`, every byte a URI could read as syntax percent-encoded.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

// Opens `path` for reading its settings table as the game makes it (whatever else it holds:
// a trigger does not run on a read); nullptr when there is none.
sqlite3* OpenToRead(const std::string& path, int flags) {
    sqlite3* file = nullptr;
    bool ours = false;
    if (sqlite3_open_v2(path.c_str(), &file, flags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* table = nullptr;
        if (sqlite3_prepare_v2(file, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'settings'", -1,
                               &table, nullptr) == SQLITE_OK &&
            sqlite3_step(table) == SQLITE_ROW) {
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(table, 0));
            ours = sql && std::string_view(sql) == kCreateTable;
        }
        sqlite3_finalize(table);
    }
    if (!ours) {
        sqlite3_close(file);
        return nullptr;
    }
    return file;
}

// Copies the values of the database file at `path` into `to`; returns how many were copied.
int CopyValuesOf(const std::string& path, SettingsStore::Db& to) {
    sqlite3* file = OpenToRead(path, SQLITE_OPEN_READONLY);
    // A WAL file in a folder the game may not write cannot get its shared-memory file: read
    // it as it stands on the disk.
    if (!file) file = OpenToRead(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    const int copied = file ? CopyValues(file, to) : 0;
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

// The files SQLite keeps beside a database: they belong to it and move with it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Renames `path` (with any journal SQLite left beside it, which belongs to the bad file and
// must not be replayed into the fresh one) to `path.corrupt-<time>`; returns the new name.
std::string SetAside(const std::string& path, std::error_code& ec) {
    std::string aside = path + ".corrupt-" + TimeStamp();
    for (int n = 2; fs::exists(aside); ++n) aside = path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return aside;
    for (const char* suffix : kCompanions) {
        std::error_code ignored;
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

// Undoes SetAside when no fresh file could take the damaged one's place (a full disk): a
// later start, with room again, finds the damaged file and carries its values over then.
void PutBack(const std::string& aside, const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : kCompanions) fs::remove(path + suffix, ignored);
    fs::rename(aside, path, ignored);
    for (const char* suffix : kCompanions)
        if (fs::exists(aside + suffix)) fs::rename(aside + suffix, path + suffix, ignored);
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A second game on the same file: SQLite answers "busy" without waiting in a few places of
// the write-ahead log (its recovery, a snapshot another writer moved past). The lock is held
// for one commit, so a short wait and a second try succeed.
// Past two seconds of it, the other holds the file for longer than a commit: the game plays on.
using Clock = std::chrono::steady_clock;
constexpr auto kBusyPatience = std::chrono::seconds(2);

bool Busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

void WaitForTheOtherGame() { ::usleep(20'000); }

// Runs a statement that returns no row; on failure returns what went wrong.
std::optional<std::string> Run(sqlite3* conn, sqlite3_stmt* stmt, std::string_view what) {
    int rc = sqlite3_step(stmt);
    for (const auto until = Clock::now() + kBusyPatience;
         Busy(rc) && sqlite3_get_autocommit(conn) && Clock::now() < until;) {
        sqlite3_reset(stmt);
        WaitForTheOtherGame();
        rc = sqlite3_step(stmt);
    }
    std::optional<std::string> error;
    if (rc != SQLITE_DONE) error = "could not " + std::string(what) + ": " + sqlite3_errmsg(conn);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return error;
}

std::optional<std::string> Exec(sqlite3* conn, const char* sql) {
    if (sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
    return std::string("could not ") + sql + ": " + sqlite3_errmsg(conn);
}

std::optional<std::string> Run(SettingsStore::Db& db, const SettingsStore::Write& w) {
    using Kind = SettingsStore::Write::Kind;
    const std::string quoted = "\"" + w.key + "\"";
    switch (w.kind) {
        case Kind::Set:
            BindKey(db.set, w.key);
            sqlite3_bind_int64(db.set, 2, w.value);
            return Run(db.conn, db.set, "save " + quoted);
        case Kind::Add:
            BindKey(db.add, w.key);
            sqlite3_bind_int64(db.add, 2, w.value);
            return Run(db.conn, db.add, "add to " + quoted);
        case Kind::Delete:
            BindKey(db.del, w.key);
            return Run(db.conn, db.del, "delete " + quoted);
        case Kind::Clear:
            return Run(db.conn, db.clear, "delete all settings");
    }
    return std::nullopt;
}

// OpenDb, tried again while a second game starting at the same moment holds the file.
Opened OpenDbWaiting(const std::string& path) {
    Opened opened = OpenDb(path);
    for (const auto until = Clock::now() + kBusyPatience; Busy(opened.code) && Clock::now() < until;) {
        WaitForTheOtherGame();
        opened = OpenDb(path);
    }
    return opened;
}

// Sets the damaged file at `path` aside and opens a fresh one in its place, holding the values
// the damaged one still gives (one log line). When no fresh file can be made (a full disk),
// the damaged file goes back where it was, for a later start to replace.
Opened ReplaceDamaged(const std::string& path, const std::string& why) {
    std::error_code ec;
    const std::string aside = SetAside(path, ec);
    if (ec) return {nullptr, OpenFailure::CannotWriteNow, why + "; it could not be moved aside: " + ec.message()};
    Opened fresh = OpenDbWaiting(path);
    if (!fresh.db) {
        PutBack(aside, path);
        fresh.reason = why + "; no fresh file could be made: " + fresh.reason;
        return fresh;
    }
    // Read from the damaged file, never from the fresh one: that is empty.
    const int kept = CopyValuesOf(aside, *fresh.db);
    Log::Info("settings: \"" + path + "\" is damaged (" + why + "); moved it to \"" + aside + "\" and started " +
              (kept ? "a fresh file with the " + std::to_string(kept) + " values it held" : "with empty settings"));
    return fresh;
}

// ForSqlite: no file yet, an empty one, one with a database's header, or one that cannot be
// looked at; SQLite opens each and says what is wrong with it.
enum class FileKind { ForSqlite, NotADatabase, NotAFile };

struct Inspected {
    FileKind kind = FileKind::ForSqlite;
    std::string what;  ///< for NotAFile: "a directory", "a FIFO", ...
};

const char* TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// What stands at `path`, looked at without ever waiting: stat does not open, and the header
// is read through a descriptor opened non-blocking, so a FIFO swapped in meanwhile does not
// hang the game. A file that cannot be looked at is left to SQLite, which says why.
Inspected Inspect(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return {FileKind::NotAFile, TypeName(st.st_mode)};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    Inspected out;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out = {FileKind::NotAFile, TypeName(st.st_mode)};
    } else if (st.st_size > 0) {
        static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                             'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
        char head[sizeof kHeader] = {};
        const bool has = ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
                         std::memcmp(head, kHeader, sizeof head) == 0;
        if (!has) out.kind = FileKind::NotADatabase;
    }
    ::close(fd);
    return out;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, std::unique_ptr<Db> db) : path_(std::move(path)), db_(std::move(db)) {}

// The close of the last connection also checkpoints and removes the -wal file; the
// checkpoint here covers a second game that still has the file open.
SettingsStore::~SettingsStore() { Checkpoint(); }

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    Opened opened = OpenDb("");
    return std::unique_ptr<SettingsStore>(new SettingsStore("", std::move(opened.db)));
}

std::optional<std::string> RefuseAsSettingsFile(const std::string& path) {
    const Inspected file = Inspect(path);
    if (file.kind == FileKind::NotAFile) return "\"" + path + "\" is " + file.what + ", not a settings file";
    if (file.kind == FileKind::NotADatabase)
        return "\"" + path + "\" is not a settings database (it is left as it is)";
    return std::nullopt;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path) {
    if (path.empty()) {
        Log::Warning("settings: no place for the settings file is known; settings are kept in memory only");
        return InMemory();
    }
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    // Something that is no file at all stands where the settings go: it is nobody's
    // database to replace, and SQLite must not open it (a FIFO would block).
    const Inspected file = Inspect(path);
    if (file.kind == FileKind::NotAFile) {
        SayKeptInMemory(path, "it is " + file.what);
        return InMemory();
    }
    Opened opened = OpenDbWaiting(path);
    if (opened.failure == OpenFailure::Damaged) opened = ReplaceDamaged(path, opened.reason);
    if (!opened.db) {
        SayKeptInMemory(path, opened.reason);
        auto memory = OpenDb("").db;
        CopyValuesOf(path, *memory);  // what it holds keeps showing
        return std::unique_ptr<SettingsStore>(new SettingsStore("", std::move(memory)));
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(path, std::move(opened.db)));
}

SettingsStore::Change::Change(SettingsStore& store) : store_(store) { store_.BeginChange(); }

SettingsStore::Change::~Change() { store_.EndChange(); }

// IMMEDIATE takes the file's write lock at once: what the change reads (a total to compare
// with a price) is what it writes over, whatever another game does meanwhile.
// A file that will not give its lock moves the store into memory, where the change begins.
void SettingsStore::BeginChange() {
    if (changeDepth_++ > 0) return;
    if (auto error = Exec(db_->conn, "BEGIN IMMEDIATE")) KeepInMemory(*error);
}

// A commit the file refuses is made again, the whole change, in memory, and committed there.
void SettingsStore::EndChange() {
    if (changeDepth_ > 1) {
        --changeDepth_;
        return;
    }
    if (auto error = Exec(db_->conn, "COMMIT")) {
        KeepInMemory(*error);
        (void)Exec(db_->conn, "COMMIT");
    }
    changeDepth_ = 0;
    uncommitted_.clear();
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

// A write the file refuses (its disk is full, it was locked or damaged under the game) is
// made again in memory, with the rest of its change, where the run reads it back.
void SettingsStore::Apply(Write write) {
    uncommitted_.push_back(std::move(write));
    if (auto error = Run(*db_, uncommitted_.back())) KeepInMemory(*error);
    if (changeDepth_ == 0) uncommitted_.clear();
}

void SettingsStore::SetInt(std::string_view key, int value) { Apply({Write::Kind::Set, std::string(key), value}); }

int SettingsStore::AddInt(std::string_view key, std::int64_t amount) {
    Apply({Write::Kind::Add, std::string(key), amount});
    return GetInt(key);
}

void SettingsStore::DeleteKey(std::string_view key) { Apply({Write::Kind::Delete, std::string(key), 0}); }

void SettingsStore::DeleteAll() { Apply({Write::Kind::Clear, "", 0}); }

// A passive checkpoint waits for nobody: a second game reading the file is not held up, and
// what it could not copy now is copied at the next one.
void SettingsStore::Checkpoint() {
    if (path_.empty() || changeDepth_ > 0) return;
    sqlite3_wal_checkpoint_v2(db_->conn, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SettingsStore::KeepInMemory(const std::string& reason) {
    if (path_.empty()) return;  // memory refuses nothing the game writes
    // The file keeps what it held before the change; the change is made whole in memory.
    if (changeDepth_ > 0) (void)Exec(db_->conn, "ROLLBACK");
    auto memory = OpenDb("").db;
    CopyValues(db_->conn, *memory);  // what the file still gives
    SayKeptInMemory(path_, reason);
    db_ = std::move(memory);
    path_.clear();
    if (changeDepth_ > 0) (void)Exec(db_->conn, "BEGIN");
    for (const Write& w : uncommitted_) (void)Run(*db_, w);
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
