// Pictures from outside: the cover images of the promotion strip.
//
// What it must do. Turn downloaded bytes into pixels the game can show, and refuse what it
// should not try: more bytes than a cap, a format other than PNG, JPEG (baseline or progressive) or WebP, or a header
// that declares more pixels than a cap allows (a 20,000 × 20,000 PNG is a few hundred bytes
// and would take 1.6 GB to decode). Those checks read the header only, before any decoding;
// bytes that pass and still do not decode are refused too. Every refusal says why in one
// line. A PNG must also be whole, every chunk with its checksum, since a damaged chunk can
// keep the decoder reading for ever.
//
// How. Each format's own library reads its header: libspng for PNG, libjpeg for JPEG, libwebp
// for WebP. libspng then decodes a PNG whole, with its size and chunk limits and every
// chunk's checksum; SDL_image decodes the other two from memory, given only the decoder of
// their format, and the result is converted to 8-bit RGBA, row by row, top first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

/// What a picture from outside may be.
struct ImageLimits {
    std::size_t maxBytes = 4u << 20;  ///< encoded size
    int maxSide = 2048;               ///< width and height, pixels
};

/// Decoded pixels: 8-bit RGBA, rows top first, `width` × 4 bytes a row.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// The format and size an image header declares.
struct ImageHeader {
    enum class Format { Png, Jpeg, WebP } format = Format::Png;
    int width = 0;
    int height = 0;
};

/// The header of PNG, JPEG or WebP `bytes`; nothing for any other bytes.
[[nodiscard]] std::optional<ImageHeader> ReadImageHeader(std::string_view bytes);

/// The pixels of `bytes` within `limits`; nothing, and one line in `error`, when the bytes
/// are refused or do not decode.
[[nodiscard]] std::optional<DecodedImage> DecodeImage(std::string_view bytes, const ImageLimits& limits,
                                                      std::string& error);

/// What a decoding beside the game gives.
struct DecodeResult {
    std::optional<DecodedImage> image;
    std::string error;  ///< why there is no image
};
/// Decodes `bytes` on a worker thread, since a picture can take longer than a frame. Until
/// it ends the game counts as waiting for the outside (ImageDecodesUnderWay), so a headless
/// run keeps to real time meanwhile, as it does for a download.
[[nodiscard]] std::future<DecodeResult> DecodeImageAside(std::string bytes, ImageLimits limits);
/// How many DecodeImageAside calls have not ended yet.
[[nodiscard]] int ImageDecodesUnderWay();

}  // namespace pawlour
