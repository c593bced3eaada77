// The settings store: the game's persistent integers by string key (the coin total, the
// unlock flags, the privacy and rating flags).
//
// What it must do:
//   - a missing key reads as 0, or as the default the caller gives;
//   - a crash of the game loses no committed change and never tears one: a purchase (coins
//     taken, item unlocked) is wholly there after a restart or wholly not; a power cut may
//     lose the last moments, never corrupts;
//   - two games on one file add their coins up: a coin is added in the file, not written
//     as a total read at the start;
//   - only a damaged file (not a database, or failing SQLite's integrity check when it is
//     opened, or holding more than the settings table) is set aside, to
//     `<file>.corrupt-<time>`, with one log line; the values that can still be read from it
//     move into the fresh file;
//   - a file that cannot be written now (a full disk, an I/O error, another program's
//     lock, no permission, read-only) is left exactly as it is: the game plays on from
//     memory, starting from what the file still gives, and says so once on standard error.
//     A write that fails later in the run does the same.
//
// How: one SQLite database with one table `settings(key TEXT PRIMARY KEY, value INTEGER)`,
// journal in WAL mode with synchronous=NORMAL: a commit is one append to the -wal file,
// which the system keeps when the game dies; the -wal file is synced into the database at
// each checkpoint (scene switches, and the close at exit). Every statement is prepared once,
// with bound parameters only.
//
// Usage:
//
//     auto store = SettingsStore::OpenFile(DefaultSettingsPath());
//     const int total = store->AddInt("TotalScore", 1);
//     {
//         SettingsStore::Change purchase(*store);   // both or neither
//         store->AddInt("TotalScore", -30);
//         store->SetInt("LockLashes4", 1);
//     }
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

class SettingsStore {
public:
    /// An empty store that lives in memory only: for tests.
    [[nodiscard]] static std::unique_ptr<SettingsStore> InMemory();
    /// The store kept in the database file `path`, made (with its folder) when missing. A
    /// damaged file is set aside (one log line) and a fresh one made with what it still
    /// gives; where the file cannot be written now, an in-memory store holding what the file
    /// gives (one line on standard error), the file left as it is.
    [[nodiscard]] static std::unique_ptr<SettingsStore> OpenFile(const std::string& path);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// One change of the child's progress: every write made while it lives is committed
    /// together when it ends, and a crash leaves all of them or none. Changes nest; the
    /// outermost one commits.
    class Change {
    public:
        explicit Change(SettingsStore& store);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        SettingsStore& store_;
    };

    /// The value stored under `key`, or `defaultValue` (0 unless given) when there is none.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`, replacing any value there; committed before it returns
    /// (or with the change it is part of).
    void SetInt(std::string_view key, int value);
    /// Adds `amount` to the value under `key` (0 when there is none) in the file itself, so
    /// that what another game added meanwhile counts too; the sum stays inside the int range.
    /// Returns the value stored afterwards.
    int AddInt(std::string_view key, std::int64_t amount);
    /// True when a value is stored under `key`.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// Removes the value under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every value.
    void DeleteAll();
    /// Moves what the -wal file holds into the database file (the game calls it when a
    /// scene is switched); nothing for a store in memory.
    void Checkpoint();
    /// The database file, or "" for a store in memory (also after a failed write).
    [[nodiscard]] const std::string& Path() const { return path_; }

    struct Db;  ///< the connection and its statements, known only to settings.cpp

    /// One write, kept until its change is committed, so that a change the file refuses
    /// half-way can be made again whole in memory.
    struct Write {
        enum class Kind { Set, Add, Delete, Clear } kind;
        std::string key;
        std::int64_t value = 0;
    };

private:
    SettingsStore(std::string path, std::unique_ptr<Db> db);
    void Apply(Write write);
    void BeginChange();
    void EndChange();
    /// Moves the store into memory with every value the file still gives, the change in
    /// progress made again there; says so once.
    void KeepInMemory(const std::string& reason);

    std::string path_;             ///< the file, "" in memory
    std::unique_ptr<Db> db_;       ///< connection and prepared statements
    int changeDepth_ = 0;          ///< Change objects alive
    std::vector<Write> uncommitted_;  ///< the writes of the change in progress
};

/// Why `path` cannot be the settings file the player names (--settings), or nothing when it
/// can: it must be a regular file that holds a SQLite database, an empty file, or no file
/// yet. Never blocks (a FIFO is looked at without waiting for a writer).
[[nodiscard]] std::optional<std::string> RefuseAsSettingsFile(const std::string& path);

/// Where the game keeps its settings: `$XDG_DATA_HOME/pawlour/settings.db`, or
/// `~/.local/share/pawlour/settings.db` when XDG_DATA_HOME is unset, empty or relative.
/// "" when neither that nor HOME is known.
[[nodiscard]] std::string DefaultSettingsPath();

/// The settings store of the running game (Runtime::Current().Settings()).
[[nodiscard]] SettingsStore& Settings();

}  // namespace pawlour
