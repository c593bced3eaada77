// Fuzz targets of the readers of the game's own data formats: scene files (read, checked,
// then played for 30 frames), replays, pictures with their pivot files, sounds, and the
// settings database.
#include <sqlite3.h>

#include <cmath>
#include "platform/build_tree.h"
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/replay.h"
#include "platform/assets.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/scene_loader.h"
#include "platform/settings.h"
#include "tests/fuzz/fuzz_target.h"

namespace pawlour::fuzz {
namespace {

namespace fs = std::filesystem;

bool OneLine(const std::string& s) { return s.find('\n') == std::string::npos && s.find('\r') == std::string::npos; }

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scene file is read with the game's own art and sounds; when it is accepted, its
// components run: what they find in it must never crash them.
void Scene(std::string_view bytes) {
    Runtime rt;
    rt.AssetLibrary().SetDataDir(PAWLOUR_DATA_DIR);
    if (auto error = LoadSceneText(rt, bytes, "fuzz.json")) {
        FuzzCheck(OneLine(*error), "a scene error is one line");
        return;
    }
    for (int frame = 0; frame < 30; ++frame) rt.Frame(Runtime::kFrameTime);
}

void Replay(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::string error;
    std::optional<std::uint64_t> seed;
    const auto events = ParseReplay(in, "fuzz.replay", error, &seed);
    if (!events) {
        FuzzCheck(OneLine(error), "a replay error is one line");
        return;
    }
    const size_t first = bytes.find_first_not_of(" \t");
    FuzzCheck(!seed || (first != std::string_view::npos && bytes[first] == '#'),
              "only a first line that is a comment records a seed");
    for (size_t i = 1; i < events->size(); ++i)
        FuzzCheck((*events)[i].time >= (*events)[i - 1].time, "replay times never go back");
}

// The bytes up to the first NUL are the SVG, the rest (when there is a NUL) its pivot file.
void SvgAndPivot(std::string_view bytes) {
    const std::string art = ScratchDir() + "/art";
    fs::create_directories(art);
    const size_t split = bytes.find('\0');
    WriteFile(art + "/f.svg", bytes.substr(0, split));
    fs::remove(art + "/f.json");
    if (split != std::string_view::npos) WriteFile(art + "/f.json", bytes.substr(split + 1));
    Assets assets(ScratchDir());
    std::string error;
    if (const Sprite* s = assets.FindSprite("f", &error)) {
        FuzzCheck(std::isfinite(s->size.x) && std::isfinite(s->size.y) && s->size.x > 0.f && s->size.y > 0.f,
                  "a picture's size is finite and above 0");
        FuzzCheck(std::isfinite(s->pivot.x) && std::isfinite(s->pivot.y), "a pivot is finite");
    } else {
        FuzzCheck(OneLine(error), "a picture error is one line");
    }
}

void Ogg(std::string_view bytes) {
    const std::string path = ScratchDir() + "/f.ogg";
    WriteFile(path, bytes);
    std::string error;
    if (const auto length = OggVorbisLength(path, error))
        FuzzCheck(std::isfinite(*length) && *length >= 0.f, "a sound's length is finite and not negative");
}

// The values stored under `key` in the settings table of the file at `path`, read row by
// row past any index.
std::vector<long long> RowsOf(const std::string& path, const char* key) {
    std::vector<long long> values;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings NOT INDEXED WHERE key = ?1", -1, &rows, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(rows, 1, key, -1, SQLITE_STATIC);
        while (sqlite3_step(rows) == SQLITE_ROW) values.push_back(sqlite3_column_int64(rows, 0));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return values;
}

// Whatever the file holds, the game opens a store on it, and what it writes reads back, in the
// same run and (when it kept a file) after reopening, and is what the file's table itself
// holds: a store that trusted a damaged index would read its own write back through it.
void Settings(std::string_view bytes) {
    const std::string dir = ScratchDir() + "/settings";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir + "/settings.db";
    WriteFile(path, bytes);
    std::ostringstream quiet;
    std::streambuf* err = std::cerr.rdbuf(quiet.rdbuf());
    {
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("TotalScore", 1234);
        store->SetInt("Lock1", 1);
        FuzzCheck(store->GetInt("TotalScore") == 1234 && store->GetInt("Lock1") == 1, "a write reads back");
        if (!store->Path().empty()) {
            store.reset();
            auto again = SettingsStore::OpenFile(path);
            FuzzCheck(again->GetInt("TotalScore") == 1234, "a write survives reopening");
            again.reset();
            FuzzCheck(RowsOf(path, "TotalScore") == std::vector<long long>{1234}, "the table holds the write once");
        }
    }
    std::cerr.rdbuf(err);
}

// The build list: refused with one line, or a list of scenes whose first can be asked for
// (its file is missing here: that too is one line, never a crash).
void BuildList(std::string_view bytes) {
    const std::string dir = ScratchDir() + "/build";
    fs::create_directories(dir);
    WriteFile(dir + "/build.json", bytes);
    Runtime rt;
    std::string error;
    if (!SetUpScenes(rt, dir, error)) {
        FuzzCheck(OneLine(error), "a build list error is one line");
        return;
    }
    LoadScene(0);
    rt.Frame(Runtime::kFrameTime);
}

}  // namespace

PAWLOUR_FUZZ_TARGET(build_list, BuildList);
PAWLOUR_FUZZ_TARGET(scene, Scene);
PAWLOUR_FUZZ_TARGET(replay, Replay);
PAWLOUR_FUZZ_TARGET(svg_pivot, SvgAndPivot);
PAWLOUR_FUZZ_TARGET(ogg, Ogg);
PAWLOUR_FUZZ_TARGET(settings, Settings);

}  // namespace pawlour::fuzz
