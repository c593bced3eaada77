#include "platform/image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <spng.h>
#include <webp/decode.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace pawlour {

namespace {

constexpr std::uint32_t kNoSideLimit = std::numeric_limits<std::int32_t>::max();

// PNG: libspng reads the header and, later, the whole picture under the same limits.
struct SpngContext {
    spng_ctx* ctx = spng_ctx_new(0);
    ~SpngContext() { spng_ctx_free(ctx); }
};

// Every chunk is checked against its checksum, the ancillary ones too, and none may be
// larger than the whole picture could be: a damaged chunk once kept a decoder reading for ever.
void LimitPng(spng_ctx* ctx, std::string_view b, std::uint32_t maxSide) {
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx, maxSide, maxSide);
    spng_set_chunk_limits(ctx, b.size(), b.size());
    spng_set_png_buffer(ctx, b.data(), b.size());
}

std::optional<ImageHeader> PngHeader(std::string_view b) {
    SpngContext png;
    if (!png.ctx) return std::nullopt;
    // The header is read without a size limit: a side over the cap is refused by the caller
    // with the size it declares.
    LimitPng(png.ctx, b, kNoSideLimit);
    spng_ihdr ihdr{};
    if (spng_get_ihdr(png.ctx, &ihdr) != 0) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)};
}

// JPEG: libjpeg reads the markers up to the frame header. Its errors end the reading by a
// jump back here, not by ending the program as its default handler does.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1); }

void Silence(j_common_ptr, int) {}

std::optional<ImageHeader> JpegHeader(std::string_view b) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    errors.manager.emit_message = Silence;
    jpeg_create_decompress(&info);
    std::optional<ImageHeader> header;
    if (setjmp(errors.back) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(b.data()), static_cast<unsigned long>(b.size()));
        // Baseline, extended and progressive pictures with Huffman codes only: covers never
        // use arithmetic codes, and their decoding paths are best not reached.
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && !info.arith_code)
            header = ImageHeader{ImageHeader::Format::Jpeg, static_cast<int>(info.image_width),
                                 static_cast<int>(info.image_height)};
    }
    jpeg_destroy_decompress(&info);
    return header;
}

// WebP: libwebp reads the RIFF header and the first chunk (VP8, VP8L or VP8X).
std::optional<ImageHeader> WebPHeader(std::string_view b) {
    int width = 0, height = 0;
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), &width, &height)) return std::nullopt;
    return ImageHeader{ImageHeader::Format::WebP, width, height};
}

std::optional<DecodedImage> DecodePng(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    SpngContext png;
    if (!png.ctx) {
        error = "image does not decode: out of memory";
        return std::nullopt;
    }
    LimitPng(png.ctx, bytes, static_cast<std::uint32_t>(limits.maxSide));
    spng_ihdr ihdr{};
    size_t size = 0;
    int failure = spng_get_ihdr(png.ctx, &ihdr);
    if (failure == 0) failure = spng_decoded_image_size(png.ctx, SPNG_FMT_RGBA8, &size);
    DecodedImage image;
    if (failure == 0) {
        image.width = static_cast<int>(ihdr.width);
        image.height = static_cast<int>(ihdr.height);
        image.rgba.resize(size);
        failure = spng_decode_image(png.ctx, image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    // The chunks after the pixels, up to the end, must be whole too.
    if (failure == 0) failure = spng_decode_chunks(png.ctx);
    if (failure != 0) {
        error = std::string("image does not decode: ") + spng_strerror(failure);
        return std::nullopt;
    }
    return image;
}

// JPEG and WebP pixels: SDL_image, given only the decoder of the format the header names.
// IMG_LoadTyped_RW is not enough: it still asks every reader in turn and hands a JPEG its own
// reader refuses to whichever says yes next (bytes with "<svg" in them went to the SVG reader).
std::optional<DecodedImage> DecodeWithSdl(std::string_view bytes, ImageHeader::Format format,
                                          const ImageLimits& limits, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? (format == ImageHeader::Format::Jpeg ? IMG_LoadJPG_RW(rw) : IMG_LoadWEBP_RW(rw)) : nullptr;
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
    if (header->format == ImageHeader::Format::Png) return DecodePng(bytes, limits, error);
    return DecodeWithSdl(bytes, header->format, limits, error);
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
