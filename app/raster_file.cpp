#include "app/raster_file.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace pawlour {
namespace {

// The second layout: the opaque mark was added, and the checksum runs in four lanes.
constexpr char kMagic[8] = {'P', 'A', 'W', 'R', 'A', 'S', 'T', '2'};

struct Header {
    char magic[8];
    uint64_t fileHash;  ///< of the picture file's bytes
    uint32_t askedWidth, askedHeight;  ///< the size asked for
    uint32_t width, height;            ///< the pixels' (the rasterizer may round up)
    uint32_t opaque;    ///< 1 when every pixel has full alpha, else 0
    uint32_t unused;    ///< 0: keeps the checksum on an 8-byte boundary
    uint64_t pixelSum;  ///< of the pixels that follow and of `opaque`
};

constexpr uint64_t kBasis = 1469598103934665603ull, kPrime = 1099511628211ull;

uint64_t Mix(uint64_t h, uint64_t word) {
    h = (h ^ word) * kPrime;
    return h ^ (h >> 29);
}

// FNV-1a over 64-bit words (and the tail bytes), for the picture file's bytes. It names the
// entry, so it stays as it was: an entry of the earlier layout keeps its name and is
// replaced by the first start that misses it, instead of lying in the folder for ever.
uint64_t Hash(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = kBasis;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = Mix(h, w);
    }
    for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
    return h;
}

// The same in four independent lanes, for the pixels: a backdrop's 3.7 MB is summed at the
// speed of memory rather than of one chain of multiplications, and any damaged word changes
// the sum.
uint64_t LaneHash(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t lanes[4] = {kBasis, kBasis + 1, kBasis + 2, kBasis + 3};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lanes[k] = Mix(lanes[k], w);
        }
    uint64_t h = kBasis;
    for (uint64_t lane : lanes) h = Mix(h, lane);
    for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
    return h;
}

uint64_t PixelSum(const SDL_Surface& s, bool opaque) {
    return Mix(LaneHash(s.pixels, static_cast<size_t>(s.pitch) * static_cast<size_t>(s.h)), opaque ? 1 : 0);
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

// Reads exactly `n` bytes; false on an error or an early end.
bool ReadAll(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// A header that belongs to `fileHash` at the asked size, with pixels filling the rest of a
// file of `fileSize` bytes exactly: a longer or shorter file is not what was written.
bool Fits(const Header& h, uint64_t fileHash, int askedWidth, int askedHeight, uint64_t fileSize) {
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.fileHash != fileHash ||
        h.askedWidth != static_cast<uint32_t>(askedWidth) || h.askedHeight != static_cast<uint32_t>(askedHeight))
        return false;
    // The rasterizer rounds up by a pixel or so; anything far off is damage.
    if (h.width == 0 || h.height == 0 || h.width > h.askedWidth + 2 || h.height > h.askedHeight + 2) return false;
    if (h.opaque > 1) return false;
    return fileSize == sizeof h + uint64_t{h.width} * h.height * 4;
}

// The pixels that follow `h` in `fd`, read in one go straight into a new surface; nullptr
// when they cannot be read or their checksum does not match.
SDL_Surface* ReadPixels(int fd, const Header& h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const size_t bytes = static_cast<size_t>(h.width) * h.height * 4;
    // Rows of ARGB8888 are never padded, so the file's rows are the surface's.
    if (static_cast<size_t>(s->pitch) != size_t{h.width} * 4 || !ReadAll(fd, s->pixels, bytes) ||
        PixelSum(*s, h.opaque == 1) != h.pixelSum) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

std::filesystem::path DefaultRasterDir() {
    if (auto xdg = FromEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / "pawlour";
    if (auto home = FromEnv("HOME"); !home.empty()) return home / ".cache" / "pawlour";
    return {};
}

CachedRaster LoadRaster(const std::filesystem::path& dir, std::string_view file, int askedWidth, int askedHeight) {
    if (dir.empty() || askedWidth <= 0 || askedHeight <= 0) return {};
    const uint64_t fileHash = Hash(file.data(), file.size());
    const int fd = open(EntryPath(dir, fileHash, askedWidth, askedHeight).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    CachedRaster r;
    struct stat st {};
    Header h{};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, &h, sizeof h) &&
        Fits(h, fileHash, askedWidth, askedHeight, static_cast<uint64_t>(st.st_size))) {
        r.surface = ReadPixels(fd, h);
        r.opaque = h.opaque == 1;
        if (r.surface) futimens(fd, nullptr);  // used now: the last to go when the cache is trimmed
    }
    close(fd);
    return r;
}

void SaveRaster(const std::filesystem::path& dir, std::string_view file, int askedWidth, int askedHeight,
                const SDL_Surface& s, bool opaque) {
    if (dir.empty() || s.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&s) || s.pitch != s.w * 4) return;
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
    h.opaque = opaque ? 1 : 0;
    h.pixelSum = PixelSum(s, opaque);
    const std::filesystem::path path = EntryPath(dir, h.fileHash, askedWidth, askedHeight);
    // A name of its own for each writer: the process and a counter for its threads.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path temp =
        path.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(static_cast<const char*>(s.pixels), static_cast<std::streamsize>(s.pitch) * s.h);
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

void TrimRasterCache(const std::filesystem::path& dir, std::uintmax_t capBytes) {
    struct Entry {
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".raster" || !it->is_regular_file(ec)) continue;
        Entry e{it->last_write_time(ec), it->file_size(ec), it->path()};
        if (ec) continue;  // gone meanwhile: another game trimmed it
        total += e.bytes;
        entries.push_back(std::move(e));
    }
    if (total <= capBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= capBytes) break;
        if (std::filesystem::remove(e.path, ec) || !ec) total -= e.bytes;
    }
}

}  // namespace pawlour
