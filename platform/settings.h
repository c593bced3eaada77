// The settings store: the game's persistent integers by string key (the coin total, the
// unlock flags, the privacy and rating flags).
//
// What it must do:
//   - a missing key reads as 0, or as the default the caller gives;
//   - every write is committed before SetInt returns, so the coin total survives a crash
//     that comes right after it;
//   - a file that is corrupt or not a database never stops the game: it is renamed aside
//     to `<file>.corrupt-<time>`, one log line says so, and the game starts with an empty
//     store in a fresh file;
//   - a file that opens but is not exactly a settings database the game can write (read-only,
//     a newer format, a trigger or table another program added, a failed trial write) is
//     set aside the same way;
//   - where no file can be written at all (no permission, a read-only folder, no home
//     folder) the game keeps its settings in memory for the run, starting from what the file
//     still gives, so that what it writes reads back; one line on standard error says so.
//     A write that fails later in the run does the same.
//
// How: one SQLite database with one table `settings(key TEXT PRIMARY KEY, value INTEGER)`,
// in autocommit mode with synchronous=FULL, so each statement is its own durable
// transaction. Every statement is prepared once, with bound parameters only. The file is
// checked when it is opened: `PRAGMA quick_check` must say "ok", the connection must be
// writable, the schema must be exactly the one table, and a trial write must commit.
//
// Usage:
//
//     auto store = SettingsStore::OpenFile(DefaultSettingsPath());
//     store->SetInt("TotalScore", store->GetInt("TotalScore") + 1);
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pawlour {

class SettingsStore {
public:
    /// An empty store that lives in memory only: for tests.
    [[nodiscard]] static std::unique_ptr<SettingsStore> InMemory();
    /// The store kept in the database file `path`, made (with its folder) when missing. A
    /// corrupt or unwritable file is set aside (one log line) and a fresh one made; where no
    /// file can be written, an in-memory store holding what the file gives (one line on
    /// standard error).
    [[nodiscard]] static std::unique_ptr<SettingsStore> OpenFile(const std::string& path);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The value stored under `key`, or `defaultValue` (0 unless given) when there is none.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`, replacing any value there; committed before it returns.
    void SetInt(std::string_view key, int value);
    /// True when a value is stored under `key`.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// Removes the value under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every value.
    void DeleteAll();
    /// The database file, or "" for a store in memory (also after a failed write).
    [[nodiscard]] const std::string& Path() const { return path_; }

    struct Db;  ///< the connection and its statements, known only to settings.cpp

private:
    SettingsStore(std::string path, std::unique_ptr<Db> db);
    /// Moves the store into memory with every value it can still read; says so once.
    void KeepInMemory(const std::string& reason);

    std::string path_;         ///< the file, "" in memory
    std::unique_ptr<Db> db_;   ///< connection and prepared statements
};

/// Where the game keeps its settings: `$XDG_DATA_HOME/pawlour/settings.db`, or
/// `~/.local/share/pawlour/settings.db` when XDG_DATA_HOME is unset, empty or relative.
/// "" when neither that nor HOME is known.
[[nodiscard]] std::string DefaultSettingsPath();

/// The settings store of the running game (Runtime::Current().Settings()).
[[nodiscard]] SettingsStore& Settings();

}  // namespace pawlour
