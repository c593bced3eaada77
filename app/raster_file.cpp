#include "app/raster_file.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace pawlour {
namespace {

constexpr char kMagic[8] = {'P', 'A', 'W', 'R', 'A', 'S', 'T', '1'};

struct Header {
    char magic[8];
    uint64_t fileHash;  ///< of the picture file's bytes
    uint32_t askedWidth, askedHeight;  ///< the size asked for
    uint32_t width, height;            ///< the pixels' (the rasterizer may round up)
    uint64_t pixelSum;  ///< of the pixels that follow
};

// FNV-1a over 64-bit words (and the tail bytes): quick enough to run over a backdrop's
// pixels at every load, and any damaged word changes it.
uint64_t Hash(const void* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::filesystem::path EntryPath(const std::filesystem::path& dir, uint64_t fileHash, int width, int height) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(fileHash), width, height);
    return dir / name;
}

// An absolute path from the environment variable `name`, or nothing: the XDG rule ignores
// relative ones.
std::filesystem::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || v[0] != '/') return {};
    return v;
}

}  // namespace

std::filesystem::path DefaultRasterDir() {
    if (auto xdg = FromEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / "pawlour";
    if (auto home = FromEnv("HOME"); !home.empty()) return home / ".cache" / "pawlour";
    return {};
}

SDL_Surface* LoadRaster(const std::filesystem::path& dir, std::string_view file, int askedWidth, int askedHeight) {
    if (dir.empty() || askedWidth <= 0 || askedHeight <= 0) return nullptr;
    const uint64_t fileHash = Hash(file.data(), file.size());
    std::ifstream in(EntryPath(dir, fileHash, askedWidth, askedHeight), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.fileHash != fileHash ||
        h.askedWidth != static_cast<uint32_t>(askedWidth) || h.askedHeight != static_cast<uint32_t>(askedHeight))
        return nullptr;
    // The rasterizer rounds up by a pixel or so; anything far off is damage.
    if (h.width == 0 || h.height == 0 || h.width > h.askedWidth + 2 || h.height > h.askedHeight + 2)
        return nullptr;
    const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const size_t row = static_cast<size_t>(width) * 4;
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = static_cast<bool>(in.read(static_cast<char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                                       static_cast<std::streamsize>(row)));
    // Nothing may follow the pixels: a longer file is not what was written.
    ok = ok && in.peek() == std::ifstream::traits_type::eof();
    if (ok) {
        uint64_t sum = 1469598103934665603ull;
        for (int y = 0; y < height; ++y)
            sum ^= Hash(static_cast<const char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, row) +
                   static_cast<uint64_t>(y);
        ok = sum == h.pixelSum;
    }
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

void SaveRaster(const std::filesystem::path& dir, std::string_view file, int askedWidth, int askedHeight,
                const SDL_Surface& s) {
    if (dir.empty() || s.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&s)) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.fileHash = Hash(file.data(), file.size());
    h.askedWidth = static_cast<uint32_t>(askedWidth);
    h.askedHeight = static_cast<uint32_t>(askedHeight);
    h.width = static_cast<uint32_t>(s.w);
    h.height = static_cast<uint32_t>(s.h);
    const size_t row = static_cast<size_t>(s.w) * 4;
    uint64_t sum = 1469598103934665603ull;
    for (int y = 0; y < s.h; ++y)
        sum ^= Hash(static_cast<const char*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch, row) +
               static_cast<uint64_t>(y);
    h.pixelSum = sum;
    const std::filesystem::path path = EntryPath(dir, h.fileHash, askedWidth, askedHeight);
    // A name of its own for each writer: the process and a counter for its threads.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path temp =
        path.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (int y = 0; y < s.h && out; ++y)
            out.write(static_cast<const char*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch,
                      static_cast<std::streamsize>(row));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace pawlour
