// The settings store: values by key, durability across stores and crashes, and what
// happens to a file that is not a settings database.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace pawlour {
namespace fs = std::filesystem;
namespace {

// What is written on standard error while it lives.
class ErrorCapture {
public:
    ErrorCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf(old_); }
    [[nodiscard]] std::string Text() const { return text_.str(); }
    [[nodiscard]] size_t Lines() const {
        const std::string t = Text();
        return static_cast<size_t>(std::count(t.begin(), t.end(), '\n'));
    }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// A settings database made the way the game makes it, then changed by `sql`.
void MakeDatabase(const std::string& path, const std::string& sql) {
    SettingsStore::OpenFile(path)->SetInt("TotalScore", 40);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() {
        dir = fs::temp_directory_path() /
              ("pawlour-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.db").string();
    }
    ~SettingsFileTest() override { fs::remove_all(dir); }

    void WriteFile(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Files beside the database named like a set-aside copy.
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("settings.db.corrupt-") && !companion) found.push_back(e.path());
        }
        return found;
    }
    // True when `path` is a SQLite database whose settings table can be read.
    static bool IsValidDatabase(const std::string& path) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    fs::path dir;
    std::string file;
};

TEST(SettingsStoreTest, MissingKeyReadsZeroOrTheDefault) {
    auto store = SettingsStore::InMemory();
    EXPECT_EQ(store->GetInt("TotalScore"), 0);
    EXPECT_EQ(store->GetInt("TotalScore", 7), 7);
    EXPECT_FALSE(store->HasKey("TotalScore"));
    store->SetInt("TotalScore", 12);
    store->SetInt("TotalScore", -3);
    EXPECT_EQ(store->GetInt("TotalScore", 7), -3);
    EXPECT_TRUE(store->HasKey("TotalScore"));
    store->DeleteKey("TotalScore");
    EXPECT_EQ(store->GetInt("TotalScore", 7), 7);
}

TEST(SettingsStoreTest, KeysAreDataNotSql) {
    auto store = SettingsStore::InMemory();
    const std::string odd = "x'); DELETE FROM settings; --";
    store->SetInt("privacy", 1);
    store->SetInt(odd, 5);
    EXPECT_EQ(store->GetInt(odd), 5);
    EXPECT_EQ(store->GetInt("privacy"), 1);
}

TEST(SettingsStoreTest, RuntimeHasAnInMemoryStoreUntilGivenOne) {
    Runtime rt;
    Settings().SetInt("rateus", 1);
    EXPECT_EQ(rt.Settings().GetInt("rateus"), 1);
    EXPECT_EQ(rt.Settings().Path(), "");
    rt.UseSettings(SettingsStore::InMemory());
    EXPECT_EQ(Settings().GetInt("rateus"), 0);
}

TEST_F(SettingsFileTest, ValuesWrittenThroughOneStoreAreReadByASecond) {
    auto first = SettingsStore::OpenFile(file);
    first->SetInt("TotalScore", 40);
    first->SetInt("Lock3", 1);
    auto second = SettingsStore::OpenFile(file);  // while the first is still open
    EXPECT_EQ(second->GetInt("TotalScore"), 40);
    EXPECT_EQ(second->GetInt("Lock3"), 1);
    EXPECT_EQ(second->Path(), file);
}

TEST_F(SettingsFileTest, DeleteAllEmptiesTheFile) {
    auto store = SettingsStore::OpenFile(file);
    store->SetInt("TotalScore", 40);
    store->SetInt("privacy", 1);
    store->DeleteAll();
    EXPECT_EQ(store->GetInt("TotalScore", -1), -1);
    EXPECT_EQ(SettingsStore::OpenFile(file)->GetInt("privacy", -1), -1);
}

TEST_F(SettingsFileTest, AWriteSurvivesACrashRightAfterIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SettingsStore::OpenFile(file);
        store->SetInt("TotalScore", 99);
        std::_Exit(0);  // no destructor, no close: like a crash
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(SettingsStore::OpenFile(file)->GetInt("TotalScore"), 99);
}

TEST_F(SettingsFileTest, FolderIsMadeWhenMissing) {
    const std::string nested = (dir / "a" / "b" / "settings.db").string();
    SettingsStore::OpenFile(nested)->SetInt("TotalScore", 1);
    EXPECT_TRUE(IsValidDatabase(nested));
}

// A settings file whose table holds 40 coins (and one more row) while its key index points
// "TotalScore" at a row of 1: SQLite's quick check passes it, and a look-up through the index
// reads 1.
void MakeDatabaseWithAnIndexThatMissesARow(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string make = std::string(
                                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                 "INSERT INTO settings VALUES('TotalScore', 1);"
                                 "CREATE TABLE other(key TEXT NOT NULL, value INTEGER NOT NULL);"
                                 "INSERT INTO other VALUES('privacy', 1), ('TotalScore', 40);");
    ASSERT_EQ(sqlite3_exec(db, make.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    auto root = [&](const char* name) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, name, -1, SQLITE_STATIC);
        const int page = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
        sqlite3_finalize(q);
        return page;
    };
    const int settings = root("settings"), other = root("other");
    // The two tables trade their pages; the index keeps the old table's rows.
    const std::string swap = "PRAGMA writable_schema = ON;"
                             "UPDATE sqlite_master SET rootpage = " + std::to_string(other) + " WHERE name = 'settings';"
                             "UPDATE sqlite_master SET rootpage = " + std::to_string(settings) + " WHERE name = 'other';"
                             "PRAGMA writable_schema = OFF;";
    ASSERT_EQ(sqlite3_exec(db, swap.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE other", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string quick;
    sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0] ? v[0] : "";
            return 0;
        },
        &quick, nullptr);
    EXPECT_EQ(quick, "ok") << "the fixture must pass the quick check";
    sqlite3_close(db);
}

// Damaged files: each is set aside whole with one log line, and every value its table still
// gives (read past a damaged index) moves into the fresh file.
TEST_F(SettingsFileTest, ADamagedFileIsSetAsideAndItsReadableValuesMoveIntoTheFreshFile) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int coins;  ///< "TotalScore" in the fresh file
    };
    std::string truncated;  // a real database cut in half
    {
        auto store = SettingsStore::OpenFile(file);
        // Long keys, so that the file spans several pages.
        for (int i = 0; i < 60; ++i) store->SetInt(std::string(200, 'k') + std::to_string(i), i);
    }
    {
        std::ifstream in(file, std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(in), {});
        truncated.resize(truncated.size() / 2);
    }
    const Case cases[] = {
        {"text", [&] { WriteFile("this is not a database at all, just some words\n"); }, 0},
        {"header then garbage", [&] { WriteFile(std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')); },
         0},
        {"cut short", [&] { WriteFile(truncated); }, 0},
        {"a key index that misses the coins' row", [&] { MakeDatabaseWithAnIndexThatMissesARow(file); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        const std::string bytes = ReadAll(file);
        LogCapture log;
        {
            auto store = SettingsStore::OpenFile(file);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];
            const auto aside = SetAside();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadAll(aside[0].string()), bytes);
            EXPECT_EQ(store->GetInt("TotalScore"), c.coins);
            EXPECT_EQ(store->AddInt("TotalScore", 5), c.coins + 5);
            EXPECT_EQ(store->Path(), file);
        }
        EXPECT_EQ(SettingsStore::OpenFile(file)->GetInt("TotalScore"), c.coins + 5);
        EXPECT_EQ(log.Lines().size(), 1u) << "the fresh file is sound";
    }
}

TEST_F(SettingsFileTest, UnreachableFileGivesAnInMemoryStore) {
    const std::string inside = (dir / "plainfile" / "settings.db").string();
    WriteFile("x");
    fs::rename(file, dir / "plainfile");  // a file where the folder should be
    ErrorCapture err;
    auto store = SettingsStore::OpenFile(inside);
    EXPECT_EQ(err.Lines(), 1u) << err.Text();
    store->SetInt("TotalScore", 3);
    EXPECT_EQ(store->GetInt("TotalScore"), 3);
    EXPECT_EQ(store->Path(), "");
    EXPECT_TRUE(SetAside().empty());
}

// Files another program changed: set aside like damaged ones (a trigger would undo the
// child's coins), the values of a table shaped as ours moving into a fresh file.
TEST_F(SettingsFileTest, FilesAnotherProgramChangedAreSetAsideAndKeepTheirValues) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool keepsValues;
    };
    const Case cases[] = {
        {"a trigger that undoes every write",
         [&] { MakeDatabase(file, "CREATE TRIGGER undo AFTER INSERT ON settings BEGIN DELETE FROM settings; END"); },
         true},
        {"a table some other program added", [&] { MakeDatabase(file, "CREATE TABLE other(x)"); }, true},
        {"a settings table of another shape",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE settings(key TEXT, value TEXT); INSERT INTO settings VALUES('a', 'b')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        LogCapture log;
        {
            auto store = SettingsStore::OpenFile(file);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];
            EXPECT_EQ(SetAside().size(), 1u);
            EXPECT_EQ(store->GetInt("TotalScore"), c.keepsValues ? 40 : 0);
            store->SetInt("TotalScore", 41);
            EXPECT_EQ(store->GetInt("TotalScore"), 41);
            EXPECT_EQ(store->Path(), file);
        }
        EXPECT_EQ(SettingsStore::OpenFile(file)->GetInt("TotalScore"), 41);
        EXPECT_EQ(log.Lines().size(), 1u);  // the fresh file is fine
    }
}

// A change is committed whole: a game that dies inside it leaves the file as before it, one
// that dies right after it leaves all of it.
TEST_F(SettingsFileTest, APurchaseIsWhollyThereOrWhollyNotAfterACrash) {
    for (const bool crashInside : {true, false}) {
        SCOPED_TRACE(crashInside ? "crash before the change ends" : "crash right after it");
        fs::remove_all(dir);
        fs::create_directories(dir);
        MakeDatabase(file, "");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SettingsStore::OpenFile(file);
            {
                SettingsStore::Change purchase(*store);
                store->AddInt("TotalScore", -30);
                store->SetInt("LockLashes4", 1);
                if (crashInside) std::_Exit(0);  // no destructor, no close: like a crash
            }
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        auto store = SettingsStore::OpenFile(file);
        EXPECT_EQ(store->GetInt("TotalScore"), crashInside ? 40 : 10);
        EXPECT_EQ(store->GetInt("LockLashes4"), crashInside ? 0 : 1);
    }
}

// A commit lands in the -wal file; the switch to the next scene moves it into the database
// file itself, so that a power cut after it cannot take it.
TEST_F(SettingsFileTest, ASceneSwitchMovesTheSavedCoinsIntoTheDatabaseFile) {
    // The database file as it stands on the disk, its -wal file not read.
    auto inTheFileItself = [&] {
        sqlite3* db = nullptr;
        int coins = -1;
        const std::string uri = "file:" + file + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
            sqlite3_exec(
                db, "SELECT value FROM settings WHERE key = 'TotalScore'",
                [](void* out, int, char** v, char**) {
                    *static_cast<int*>(out) = std::atoi(v[0]);
                    return 0;
                },
                &coins, nullptr);
        sqlite3_close(db);
        return coins;
    };
    Runtime rt;
    rt.UseSettings(SettingsStore::OpenFile(file));
    rt.SceneList().SetBuild({"Selection", "Shapes"});
    rt.SceneList().SetBuilder([](Runtime&, const std::string&) { return std::nullopt; });
    rt.SceneList().Load("Shapes");
    rt.Frame(Runtime::kFrameTime);
    rt.Settings().AddInt("TotalScore", 7);
    EXPECT_NE(inTheFileItself(), 7) << "a commit writes the -wal file only";
    rt.SceneList().Load("Selection");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(inTheFileItself(), 7);
}

// Coins are added to what the file holds, not to what a store read earlier; the sum stays
// inside the int range.
TEST_F(SettingsFileTest, CoinsAreAddedToWhatTheFileHolds) {
    auto first = SettingsStore::OpenFile(file);
    auto second = SettingsStore::OpenFile(file);
    EXPECT_EQ(first->AddInt("TotalScore", 3), 3);
    EXPECT_EQ(second->AddInt("TotalScore", 4), 7);
    EXPECT_EQ(first->AddInt("TotalScore", 0), 7);
    first->SetInt("TotalScore", INT_MAX - 1);
    EXPECT_EQ(second->AddInt("TotalScore", 5), INT_MAX);
    first->SetInt("TotalScore", INT_MIN + 1);
    EXPECT_EQ(second->AddInt("TotalScore", -5), INT_MIN);
    // A price past the int range, taken from a missing total, is kept inside it in the file.
    EXPECT_EQ(second->AddInt("LockCoins", -(std::int64_t{INT_MAX} + 10)), INT_MIN);
    EXPECT_EQ(second->AddInt("LockCoins", 1), INT_MIN + 1);
}

// Runs `check` in a child process as a user that file permissions hold for (root passes
// every permission check), in `dir` handed to that user. Returns what `check` returned ("" for
// all well) or why the child failed.
std::string AsPlainUser(const fs::path& dir, const std::function<std::string()>& check) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string result;
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            for (auto& e : fs::recursive_directory_iterator(dir)) (void)::chown(e.path().c_str(), nobody, nobody);
            (void)::chown(dir.c_str(), nobody, nobody);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) result = "cannot become nobody";
        }
        if (result.empty()) result = check();
        (void)::write(pipe[1], result.data(), result.size());
        std::_Exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);  // so that it can be removed
    if (!WIFEXITED(status)) return "the child process crashed";
    return result;
}

#define CHECK_THAT(cond) \
    if (!(cond)) return std::string("failed: ") + #cond

// A file that cannot be written now is never set aside: the game plays on from memory,
// starting from what the file holds, says so once on standard error, reads back what it
// writes (a purchase whole), and the file keeps what it held.
TEST_F(SettingsFileTest, AFileThatCannotBeWrittenNowIsKeptAndTheRunPlaysOnFromMemory) {
    enum class Hold { ReadOnlyFolder, ReadOnlyFile, NewerFormat, LockedByAnotherProgram };
    struct Case {
        const char* what;
        Hold hold;
    };
    const Case cases[] = {
        {"a read-only folder", Hold::ReadOnlyFolder},
        {"a read-only file", Hold::ReadOnlyFile},
        {"a newer format version in header byte 18", Hold::NewerFormat},
        {"another program holds the write lock during a purchase", Hold::LockedByAnotherProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        MakeDatabase(file, "");
        if (c.hold == Hold::NewerFormat) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(18);
            f.put(3);  // SQLite opens it but refuses every write
        }
        if (c.hold == Hold::ReadOnlyFile)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string failure = AsPlainUser(dir, [&]() -> std::string {
            if (c.hold == Hold::ReadOnlyFolder) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            ErrorCapture err;
            auto store = SettingsStore::OpenFile(file);
            sqlite3* other = nullptr;
            if (c.hold == Hold::LockedByAnotherProgram) {
                CHECK_THAT(store->Path() == file);
                sqlite3_open(file.c_str(), &other);
                CHECK_THAT(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK);
            }
            CHECK_THAT(store->GetInt("TotalScore") == 40);
            {
                SettingsStore::Change purchase(*store);
                CHECK_THAT(store->AddInt("TotalScore", -30) == 10);
                store->SetInt("LockLashes4", 1);
            }
            sqlite3_close(other);
            CHECK_THAT(store->GetInt("TotalScore") == 10);
            CHECK_THAT(store->GetInt("LockLashes4") == 1);
            CHECK_THAT(store->Path().empty());
            CHECK_THAT(err.Lines() == 1);
            CHECK_THAT(err.Text().find("kept in memory") != std::string::npos);
            return "";
        });
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(SetAside().empty());
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        auto after = SettingsStore::OpenFile(file);
        EXPECT_EQ(after->GetInt("TotalScore"), 40) << "the file was left as it was";
        EXPECT_EQ(after->GetInt("LockLashes4"), 0);
    }
}

TEST(SettingsPathTest, XdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/kid", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/data/xdg/pawlour/settings.db");
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/home/kid/.local/share/pawlour/settings.db");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultSettingsPath(), "/home/kid/.local/share/pawlour/settings.db");
    oldXdg ? ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

// The executable with a settings file that is not a settings database. Named by --settings
// it is the player's own: one line, exit code 2, and it is left exactly as it was (a FIFO
// does not hang the start). At the game's own place a garbage file is damage: it is set
// aside beside a fresh database and the game plays.
TEST_F(SettingsFileTest, GameStartsWithAGarbageSettingsFile) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "scenes");
    std::ofstream(data / "build.json") << R"({"scenes": ["Tiny"]})";
    std::ofstream(data / "scenes" / "Tiny.json") << R"({"objects": [{"name": "Empty"}]})";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case named[] = {
        {"a text file", [](const std::string& p) { std::ofstream(p) << "garbage garbage garbage garbage"; }},
        {"a directory", [](const std::string& p) { fs::create_directories(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a socket",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             ASSERT_LT(p.size(), sizeof addr.sun_path);
             std::strcpy(addr.sun_path, p.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(fd);
         }},
        {"a device (as root)",
         [](const std::string& p) {
             if (::geteuid() == 0) {
                 ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);  // like /dev/null
             } else {
                 std::ofstream(p) << "no devices without root";
             }
         }},
    };
    auto run = [&](const std::string& env, const std::string& settings) {
        const std::string command = env + " timeout 20 " + std::string(PAWLOUR_BINARY) +
                                    " --headless --seconds 0.2 --data '" + data.string() + "'" + settings + " >'" +
                                    (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const Case& c : named) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / "mine").string();
        fs::remove_all(path);
        c.make(path);
        const auto kind = fs::symlink_status(path).type();
        const std::string before = kind == fs::file_type::regular ? ReadAll(path) : "";
        EXPECT_EQ(run("", " --settings '" + path + "'"), 2);
        const std::string err = ReadAll((dir / "err.txt").string());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(fs::symlink_status(path).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(ReadAll(path), before);
        }
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(e.path().filename().string().starts_with("mine.")) << e.path();
        fs::remove_all(path);
    }
    // The game's own place.
    const fs::path xdg = dir / "xdg";
    fs::create_directories(xdg / "pawlour");
    std::ofstream(xdg / "pawlour" / "settings.db") << "garbage garbage garbage garbage";
    EXPECT_EQ(run("XDG_DATA_HOME='" + xdg.string() + "'", ""), 0);
    int aside = 0;
    for (auto& e : fs::directory_iterator(xdg / "pawlour"))
        aside += e.path().filename().string().starts_with("settings.db.corrupt-") ? 1 : 0;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(IsValidDatabase((xdg / "pawlour" / "settings.db").string()));
}

}  // namespace
}  // namespace pawlour
