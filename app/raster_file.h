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
// Both functions touch nothing shared and may run on worker threads.
#pragma once

#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace pawlour {

/// The folder the game keeps its rasterized art in: $XDG_CACHE_HOME/pawlour, else
/// ~/.cache/pawlour; empty when neither variable gives an absolute path.
[[nodiscard]] std::filesystem::path DefaultRasterDir();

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

}  // namespace pawlour
