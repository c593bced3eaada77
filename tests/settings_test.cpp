// The settings store: values by key, durability across stores and crashes, and what
// happens to a file that is not a settings database.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    // Files beside the database named like a set-aside copy.
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("settings.db.corrupt-")) found.push_back(e.path());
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

TEST_F(SettingsFileTest, UnusableFileIsSetAsideWithOneLineAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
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
        {"text", "this is not a database at all, just some words\n"},
        {"header then garbage", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
        {"cut short", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(c.bytes);
        LogCapture log;
        auto store = SettingsStore::OpenFile(file);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];
        const auto aside = SetAside();
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream in(aside[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        EXPECT_EQ(store->GetInt("key7", -1), -1);
        store->SetInt("TotalScore", 5);
        EXPECT_EQ(store->GetInt("TotalScore"), 5);
        EXPECT_TRUE(IsValidDatabase(file));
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

// Files that open but cannot be trusted with a write: each is set aside, the values it still
// holds move into a fresh file, and what the game writes reads back, now and after a restart.
TEST_F(SettingsFileTest, FilesThatOpenButCannotBeWrittenAreSetAsideAndKeepTheirValues) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool keepsValues;
    };
    const Case cases[] = {
        {"a newer format version in header byte 18",
         [&] {
             MakeDatabase(file, "");
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(18);
             f.put(3);  // SQLite opens it but refuses every write
         },
         true},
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

// Where no file can be written, the game keeps its settings in memory, starting from what the
// file holds, says so once on standard error, and reads back what it writes.
TEST_F(SettingsFileTest, WhereNothingCanBeWrittenTheValuesLiveInMemoryForTheRun) {
    struct Case {
        const char* what;
        bool lockBeforeOpen;  ///< the folder is read-only from the start, or only later in the run
    };
    for (const Case c : {Case{"a writable file in a read-only folder", true},
                         Case{"a folder that turns read-only during the run", false}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        MakeDatabase(file, "");
        const std::string failure = AsPlainUser(dir, [&]() -> std::string {
            auto lock = [&] { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); };
            if (c.lockBeforeOpen) lock();
            ErrorCapture err;
            auto store = SettingsStore::OpenFile(file);
            if (!c.lockBeforeOpen) {
                CHECK_THAT(store->Path() == file);
                lock();
            }
            CHECK_THAT(store->GetInt("TotalScore") == 40);
            store->SetInt("TotalScore", 41);
            store->SetInt("Lock3", 1);
            CHECK_THAT(store->GetInt("TotalScore") == 41);
            CHECK_THAT(store->GetInt("Lock3") == 1);
            CHECK_THAT(store->Path().empty());
            CHECK_THAT(err.Lines() == 1);
            CHECK_THAT(err.Text().find("kept in memory") != std::string::npos);
            return "";
        });
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(SetAside().empty());
        EXPECT_EQ(SettingsStore::OpenFile(file)->GetInt("TotalScore"), 40);  // the file was left as it was
    }
}

// A read-only file in a folder that can be written is set aside like any other that refuses
// writes, and its values move into the fresh file.
TEST_F(SettingsFileTest, AReadOnlyFileIsReplacedByAWritableOneWithItsValues) {
    MakeDatabase(file, "");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string failure = AsPlainUser(dir, [&]() -> std::string {
        LogCapture log;
        auto store = SettingsStore::OpenFile(file);
        CHECK_THAT(log.Lines().size() == 1);
        CHECK_THAT(store->Path() == file);
        CHECK_THAT(store->GetInt("TotalScore") == 40);
        store->SetInt("TotalScore", 41);
        CHECK_THAT(SettingsStore::OpenFile(file)->GetInt("TotalScore") == 41);
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(SetAside().size(), 1u);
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

// The executable with a garbage settings file: it starts, ends normally, and leaves the
// garbage beside a fresh database.
TEST_F(SettingsFileTest, GameStartsWithAGarbageSettingsFile) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "scenes");
    std::ofstream(data / "build.json") << R"({"scenes": ["Tiny"]})";
    std::ofstream(data / "scenes" / "Tiny.json") << R"({"objects": [{"name": "Empty"}]})";
    WriteFile("garbage garbage garbage garbage");
    const std::string command = std::string(PAWLOUR_BINARY) + " --headless --seconds 0.2 --data '" +
                                data.string() + "' --settings '" + file + "' >'" + (dir / "out.txt").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(SetAside().size(), 1u);
    EXPECT_TRUE(IsValidDatabase(file));
}

}  // namespace
}  // namespace pawlour
