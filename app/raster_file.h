// Rasterized art kept on disk, so that a second start skips the rasterizing.
//
// An entry is one picture file drawn at one size. Its name comes from a hash of the file's
// bytes and the size, so an edited picture simply misses; inside, a header repeats what it
// was made from (the hash and the size) and whether every pixel is opaque (so that a start
// need not look at each pixel again), then come the pixels (ARGB8888, rows without padding)
// and a checksum of them and of that mark. An entry that is missing, stale, cut short or
// damaged reads as no entry and is made anew, without a word to the child: the cache only
// ever saves time. Entries are written under a temporary name and renamed, so a reader never
// sees half of one, and two games running at once never mix theirs.
//
// Each entry read is marked as used (its modification time set to now), so the folder keeps
// a least-recently-used order: TrimRasterCache, run when a game ends, removes the entries used
// longest ago until the folder is under its cap. Art is rasterized at the size the window
// shows it, so the entries of a window size no longer played at are the ones left unused,
// and they go first.
//
// LoadRaster and SaveRaster touch nothing shared and may run on worker threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace pawlour {

/// The folder the game keeps its rasterized art in: $XDG_CACHE_HOME/pawlour, else
/// ~/.cache/pawlour; empty when neither variable gives an absolute path.
[[nodiscard]] std::filesystem::path DefaultRasterDir();

/// The most the rasterized art may take on disk once a game ends: a few window sizes' worth.
constexpr std::uintmax_t kRasterCacheCap = 64ull << 20;

/// A picture read back from the cache.
struct CachedRaster {
    SDL_Surface* surface = nullptr;  ///< ARGB8888, owned by the caller; nullptr: no sound entry
    bool opaque = false;             ///< every pixel has full alpha
};

/// The pixels of the picture file whose bytes are `file`, rasterized for `width`×`height`,
/// read from `dir`; a null surface when there is no sound entry.
[[nodiscard]] CachedRaster LoadRaster(const std::filesystem::path& dir, std::string_view file, int width, int height);

/// Keeps `surface` (ARGB8888) in `dir` as the picture file `file` rasterized for
/// `width`×`height`, with `opaque` saying that every pixel has full alpha. A failure to
/// write leaves the cache as it was.
void SaveRaster(const std::filesystem::path& dir, std::string_view file, int width, int height,
                const SDL_Surface& surface, bool opaque);

/// Removes entries of `dir`, least recently used first, until those left take at most
/// `capBytes`; files that are not entries (and entries being written) are left alone.
void TrimRasterCache(const std::filesystem::path& dir, std::uintmax_t capBytes = kRasterCacheCap);

}  // namespace pawlour
