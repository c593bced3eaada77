#include "platform/image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <atomic>
#include <cstring>

namespace pawlour {

namespace {

std::uint32_t Be32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
unsigned Be16(std::string_view b, size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8 | static_cast<unsigned char>(b[at + 1]);
}
unsigned Le16(std::string_view b, size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}
unsigned Le24(std::string_view b, size_t at) {
    return Le16(b, at) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 2])) << 16;
}

// PNG: the signature, then IHDR with width and height, big-endian.
std::optional<ImageHeader> PngHeader(std::string_view b) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 24 || b.compare(0, 8, std::string_view(kSignature, 8)) != 0) return std::nullopt;
    if (b.compare(12, 4, "IHDR") != 0) return std::nullopt;
    const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
    if (w > 1u << 30 || h > 1u << 30) return ImageHeader{ImageHeader::Format::Png, 1 << 30, 1 << 30};
    return ImageHeader{ImageHeader::Format::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Every chunk of a PNG must lie inside the bytes with a right checksum, up to IEND: a
// broken chunk can keep the PNG decoder reading for ever, so it never gets such bytes.
bool PngChunksWhole(std::string_view b) {
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = Be32(b, at);
        if (length > b.size() - at - 12) return false;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(b.data() + at + 4);
        if (crc32(0L, typeAndData, static_cast<uInt>(length + 4)) != Be32(b, at + 8 + length)) return false;
        if (b.compare(at + 4, 4, "IEND") == 0) return true;
        at += 12 + length;
    }
    return false;
}

// JPEG: markers until the first start-of-frame, which holds the height and the width.
std::optional<ImageHeader> JpegHeader(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const unsigned length = Be16(b, at + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Baseline, extended and progressive pictures only: the lossless and hierarchical
        // processes are never used for covers, and their decoding paths are best not reached.
        if (frame && marker > 0xC2) return std::nullopt;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, static_cast<int>(Be16(b, at + 7)),
                               static_cast<int>(Be16(b, at + 5))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// WebP: a RIFF file whose first chunk is VP8 (lossy), VP8L (lossless) or VP8X (extended).
std::optional<ImageHeader> WebPHeader(std::string_view b) {
    if (b.size() < 30 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WEBP") != 0) return std::nullopt;
    const std::string_view chunk = b.substr(12, 4);
    ImageHeader h{ImageHeader::Format::WebP, 0, 0};
    if (chunk == "VP8 ") {
        h.width = static_cast<int>(Le16(b, 26) & 0x3FFF);
        h.height = static_cast<int>(Le16(b, 28) & 0x3FFF);
    } else if (chunk == "VP8L") {
        const std::uint32_t bits = Le16(b, 21) | static_cast<std::uint32_t>(Le16(b, 23)) << 16;
        h.width = static_cast<int>((bits & 0x3FFF) + 1);
        h.height = static_cast<int>(((bits >> 14) & 0x3FFF) + 1);
    } else if (chunk == "VP8X") {
        h.width = static_cast<int>(Le24(b, 24) + 1);
        h.height = static_cast<int>(Le24(b, 27) + 1);
    } else {
        return std::nullopt;
    }
    return h;
}

}  // namespace

std::optional<ImageHeader> ReadImageHeader(std::string_view bytes) {
    if (auto h = PngHeader(bytes)) return h;
    if (auto h = JpegHeader(bytes)) return h;
    return WebPHeader(bytes);
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    if (bytes.size() > limits.maxBytes) {
        error = "image of " + std::to_string(bytes.size()) + " bytes is over the cap of " +
                std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    const std::optional<ImageHeader> header = ReadImageHeader(bytes);
    if (!header) {
        error = "not a PNG, JPEG or WebP image";
        return std::nullopt;
    }
    if (header->width <= 0 || header->height <= 0 || header->width > limits.maxSide ||
        header->height > limits.maxSide) {
        error = "image of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                " pixels is over the cap of " + std::to_string(limits.maxSide);
        return std::nullopt;
    }
    if (header->format == ImageHeader::Format::Png && !PngChunksWhole(bytes)) {
        error = "image does not decode: a PNG chunk is cut short or damaged";
        return std::nullopt;
    }
    // Only the decoder of the format the header names runs. IMG_LoadTyped_RW is not enough:
    // it still asks every reader in turn and hands a JPEG its own reader refuses to whichever
    // says yes next (bytes with "<svg" in them went to the SVG reader).
    static SDL_Surface* (*const kDecoders[])(SDL_RWops*) = {IMG_LoadPNG_RW, IMG_LoadJPG_RW, IMG_LoadWEBP_RW};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? kDecoders[static_cast<int>(header->format)](rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        error = std::string("image does not decode: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("image does not convert: ") + SDL_GetError();
        return std::nullopt;
    }
    // What decoded must be what the header promised: a lying header is refused too.
    if (rgba->w > limits.maxSide || rgba->h > limits.maxSide) {
        SDL_FreeSurface(rgba);
        error = "image decoded larger than its header said";
        return std::nullopt;
    }
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

namespace {
std::atomic<int> decodesUnderWay{0};
}  // namespace

std::future<DecodeResult> DecodeImageAside(std::string bytes, ImageLimits limits) {
    ++decodesUnderWay;
    return std::async(std::launch::async, [bytes = std::move(bytes), limits] {
        DecodeResult r;
        r.image = DecodeImage(bytes, limits, r.error);
        // A refusal leaves SDL's error text in storage of this thread, which nothing frees
        // when the thread ends; the text is copied into r by now.
        SDL_TLSCleanup();
        --decodesUnderWay;
        return r;
    });
}

int ImageDecodesUnderWay() { return decodesUnderWay.load(); }

}  // namespace pawlour
