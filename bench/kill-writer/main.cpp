// The child process of bench/kill-test.
//
//   pawlour_kill_writer DB FIRST    writes settings through SettingsStore, one after another,
//                                   for ever: write n stores n under "k" + (n % 8), and once
//                                   it has returned, "n" is printed on standard output: the
//                                   write is acknowledged. Says "ready" first.
//   pawlour_kill_writer --check DB  reopens DB as the game does and prints "integrity ok" (or
//                                   what SQLite found), "set-aside" when the store had to move
//                                   the file away, then "KEY VALUE" for each of the eight keys.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"

namespace {

constexpr int kKeys = 8;

std::string Key(long long n) { return "k" + std::to_string(n % kKeys); }

int Write(const std::string& db, long long first) {
    auto store = pawlour::SettingsStore::OpenFile(db);
    std::printf("ready\n");
    std::fflush(stdout);
    for (long long n = first;; ++n) {
        store->SetInt(Key(n), static_cast<int>(n));
        std::printf("%lld\n", n);
        std::fflush(stdout);
    }
}

int Check(const std::string& db) {
    sqlite3* conn = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(conn);
    std::printf("integrity %s\n", verdict.c_str());
    bool setAside = false;
    pawlour::Log::SetSink([&](pawlour::LogLevel, std::string_view line) {
        if (line.find("moved it to") != std::string_view::npos) setAside = true;
    });
    auto store = pawlour::SettingsStore::OpenFile(db);
    if (setAside) std::printf("set-aside\n");
    for (int k = 0; k < kKeys; ++k) std::printf("k%d %d\n", k, store->GetInt("k" + std::to_string(k), -1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
    if (argc == 3) return Write(argv[1], std::atoll(argv[2]));
    std::fprintf(stderr, "usage: pawlour_kill_writer DB FIRST | --check DB\n");
    return 2;
}
