#include "app/png_writer.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pawlour {
namespace {

void AppendBe32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

// One chunk: length, type, data, and the CRC of type and data.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
    AppendBe32(out, static_cast<std::uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    const auto* crcd = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    AppendBe32(out, static_cast<std::uint32_t>(crc32(0L, crcd, static_cast<uInt>(out.size() - typeAt))));
}

std::string Header(int width, int height) {
    std::string h;
    AppendBe32(h, static_cast<std::uint32_t>(width));
    AppendBe32(h, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    h.append({8, 2, 0, 0, 0});
    return h;
}

// Row `y` as the PNG stores it: filter type 0 (none), then R, G, B of each pixel.
void FillRow(const SDL_Surface& s, int y, std::vector<Bytef>& row) {
    const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                     static_cast<ptrdiff_t>(y) * s.pitch);
    row[0] = 0;
    Bytef* out = row.data() + 1;
    for (int x = 0; x < s.w; ++x, out += 3) {
        const Uint32 p = px[x];
        out[0] = static_cast<Bytef>(p >> 16);
        out[1] = static_cast<Bytef>(p >> 8);
        out[2] = static_cast<Bytef>(p);
    }
}

// Moves what `z` has produced into `out` and gives it a fresh output block.
void TakeOutput(z_stream& z, std::vector<Bytef>& block, std::string& out) {
    out.append(reinterpret_cast<const char*>(block.data()), block.size() - z.avail_out);
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
}

// The zlib stream of every row; empty on failure. Rows go in one at a time, so the whole
// frame is never copied.
std::string CompressRows(const SDL_Surface& s) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
    std::vector<Bytef> row(1 + static_cast<size_t>(s.w) * 3), block(64 * 1024);
    std::string out;
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
    int status = Z_OK;
    for (int y = 0; y <= s.h && status == Z_OK; ++y) {
        const bool last = y == s.h;
        if (!last) FillRow(s, y, row);
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (z.avail_out == 0 || status == Z_STREAM_END) TakeOutput(z, block, out);
        } while (status == Z_OK && (z.avail_in > 0 || (last && status != Z_STREAM_END)));
    }
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : std::string();
}

}  // namespace

std::string EncodePng(const SDL_Surface& s) {
    if (!s.format || s.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&s) || s.w <= 0 || s.h <= 0 ||
        !s.pixels)
        return {};
    const std::string rows = CompressRows(s);
    if (rows.empty()) return {};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", Header(s.w, s.h));
    AppendChunk(png, "IDAT", rows);
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace pawlour
