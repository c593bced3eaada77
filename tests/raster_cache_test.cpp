// Rasterized art kept on disk: a later run reads it instead of rasterizing, and an entry
// that is missing, stale or damaged is made anew without a word.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "app/painter.h"
#include "app/raster_file.h"
#include "app/screenshot.h"
#include "app/textures.h"
#include "app_fixture.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {
namespace fs = std::filesystem;
using apptest::RgbAt;

constexpr Uint32 kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;

class RasterCacheTest : public ::testing::Test {
protected:
    RasterCacheTest() { TextureCache::SetRasterDir(cache); }
    ~RasterCacheTest() override { TextureCache::SetRasterDir({}); }

    // The colour at the centre of a frame drawn by a fresh canvas (a new start of the game)
    // showing `sprite` over the whole picture.
    Uint32 DrawnColour(const Sprite& sprite) {
        Runtime rt;
        rt.Create("wall").Add<SpriteDisplay>().sprite = &sprite;
        OffscreenCanvas canvas;
        canvas.Draw(rt);
        return RgbAt(canvas.Surface(), 640, 360);
    }
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> all;
        if (fs::exists(cache))
            for (auto& e : fs::directory_iterator(cache)) all.push_back(e.path());
        return all;
    }

    apptest::TempDir dir;
    fs::path cache = fs::path(dir.Path()) / "cache" / "pawlour";
};

TEST_F(RasterCacheTest, ASecondStartReadsTheKeptPixels) {
    const Sprite wall = apptest::SolidSprite(dir, "wall", {17.8f, 10.f}, "#ff0000");
    EXPECT_EQ(DrawnColour(wall), kRed);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    // Overwrite the entry with green pixels made for the same file and size: a start that
    // reads the cache shows green where rasterizing would show red.
    SDL_Surface* kept = nullptr;
    {
        std::ifstream in(wall.path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = entries[0].filename().string();  // HASH-WxH.raster
        const int w = std::stoi(name.substr(17)), h = std::stoi(name.substr(name.find('x') + 1));
        kept = LoadRaster(cache, file, w, h).surface;
        ASSERT_NE(kept, nullptr);
        SDL_FillRect(kept, nullptr, SDL_MapRGBA(kept->format, 0, 255, 0, 255));
        SaveRaster(cache, file, w, h, *kept, true);
        SDL_FreeSurface(kept);
    }
    EXPECT_EQ(DrawnColour(wall), kGreen);
}

TEST_F(RasterCacheTest, AMissingStaleOrDamagedEntryIsMadeAnewWithoutAWord) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& entry, const Sprite& wall)> spoil;
        Uint32 expected;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& e, const Sprite&) { fs::remove(e); }, kRed},
        {"a pixel damaged",
         [](const fs::path& e, const Sprite&) {
             std::fstream f(e, std::ios::binary | std::ios::in | std::ios::out);
             // The middle of the file starts the middle row: 640 pixels on is the centre.
             f.seekp(static_cast<std::streamoff>(fs::file_size(e) / 2 + 640 * 4 - 64));
             for (int i = 0; i < 128; ++i) f.put('\x5a');
         },
         kRed},
        {"cut short", [](const fs::path& e, const Sprite&) { fs::resize_file(e, fs::file_size(e) - 7); }, kRed},
        {"grown", [](const fs::path& e, const Sprite&) { std::ofstream(e, std::ios::app) << "x"; }, kRed},
        {"not an entry", [](const fs::path& e, const Sprite&) { std::ofstream(e, std::ios::trunc) << "hello"; }, kRed},
        {"the picture edited",
         [this](const fs::path&, const Sprite& w) { apptest::SolidSprite(dir, "wall", {17.8f, 10.f}, "#0000ff"); (void)w; },
         kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cache);
        const Sprite wall = apptest::SolidSprite(dir, "wall", {17.8f, 10.f}, "#ff0000");
        ASSERT_EQ(DrawnColour(wall), kRed);
        const auto entries = Entries();
        ASSERT_EQ(entries.size(), 1u);
        c.spoil(entries[0], wall);
        LogCapture log;
        EXPECT_EQ(DrawnColour(wall), c.expected);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        // Made anew: the next start reads a sound entry again.
        EXPECT_EQ(DrawnColour(wall), c.expected);
    }
}

// The entry of a see-through picture marked opaque would be copied without blending, black
// over the picture's background: the mark is checked with the pixels.
TEST_F(RasterCacheTest, AFlippedOpaqueMarkIsMadeAnew) {
    const Sprite glass = apptest::SolidSprite(dir, "glass", {17.8f, 10.f}, "none");
    constexpr Uint32 kBackground = Uint32(Painter::kBackground[0]) << 16 | Uint32(Painter::kBackground[1]) << 8 |
                                   Painter::kBackground[2];
    ASSERT_EQ(DrawnColour(glass), kBackground);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    {
        std::fstream f(entries[0], std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(32);  // the mark follows the magic, the file's hash and the two sizes
        f.put('\x01');
    }
    EXPECT_EQ(DrawnColour(glass), kBackground);
}

// Over its cap the folder loses the entries used longest ago: here those of window sizes
// played at days ago, while an old entry read again today stays; other files stay.
TEST_F(RasterCacheTest, OverItsCapTheLeastRecentlyUsedEntriesGo) {
    const std::string file = "<svg/>";
    const int widths[] = {100, 200, 300, 400};  // one picture at four window sizes
    std::map<int, fs::path> entryOf;
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 4; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, widths[i], widths[i] * 9 / 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SaveRaster(cache, file, s->w, s->h, *s, true);
        SDL_FreeSurface(s);
        const auto entries = Entries();
        for (const fs::path& e : entries)
            if (!std::count_if(entryOf.begin(), entryOf.end(), [&](auto& kv) { return kv.second == e; }))
                entryOf[widths[i]] = e;
        // The 100 wide entry was used four days ago, 200 three, 300 two; 400 an hour ago.
        fs::last_write_time(entryOf[widths[i]], now - (i == 3 ? std::chrono::hours(1) : std::chrono::hours(24 * (4 - i))));
    }
    ASSERT_EQ(entryOf.size(), 4u);
    std::ofstream(cache / "notes.txt") << std::string(100000, 'x');
    std::ofstream(cache / "x.raster.tmp1-0") << std::string(100000, 'x');
    // Read again now: the oldest entry becomes the most recently used.
    SDL_FreeSurface(LoadRaster(cache, file, 100, 56).surface);

    std::uintmax_t total = 0;
    for (auto& [w, e] : entryOf) total += fs::file_size(e);
    TrimRasterCache(cache, total);  // at the cap: nothing goes
    EXPECT_EQ(Entries().size(), 6u);

    // Room for the two newest in use (100 read now, 400 an hour ago) and nothing more.
    TrimRasterCache(cache, fs::file_size(entryOf[100]) + fs::file_size(entryOf[400]));
    EXPECT_TRUE(fs::exists(entryOf[100]));
    EXPECT_TRUE(fs::exists(entryOf[400]));
    EXPECT_FALSE(fs::exists(entryOf[200]));
    EXPECT_FALSE(fs::exists(entryOf[300]));
    EXPECT_TRUE(fs::exists(cache / "notes.txt"));
    EXPECT_TRUE(fs::exists(cache / "x.raster.tmp1-0"));
}

TEST(RasterDirTest, TheUsersCacheFolderFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/cache", "/home/kid", "/x/cache/pawlour"},
        {"relative/cache", "/home/kid", "/home/kid/.cache/pawlour"},  // XDG ignores relative paths
        {nullptr, "/home/kid", "/home/kid/.cache/pawlour"},
        {nullptr, nullptr, ""},
    };
    const std::string savedXdg = getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(DefaultRasterDir().string(), c.expected);
    }
    savedXdg.empty() ? unsetenv("XDG_CACHE_HOME") : setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace pawlour
