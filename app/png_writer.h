// PNG files of the game's frames (screenshots and the photos of the pet).
//
// A frame is written at every screenshot and photo, and the first screenshot of a headless
// run lies on the path from the start to the first frame written, so the encoding is chosen
// for speed: 8-bit RGB (a frame on the screen has no transparency), no row filter, and
// zlib's fastest level, with eight bands of rows compressed at once on their own threads. On
// the game's flat cartoon colours the file is within 5 % of the size of filtered rows at the
// default level, written in a tenth of the time. Every viewer and decoder reads the result as any other PNG.
#pragma once

#include <string>

struct SDL_Surface;

namespace pawlour {

/// The bytes of a PNG file showing `surface`, whose pixels must be ARGB8888 (alpha is left
/// out). Empty when the surface is of another format, has no pixels, or zlib fails.
[[nodiscard]] std::string EncodePng(const SDL_Surface& surface);

}  // namespace pawlour
