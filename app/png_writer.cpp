#include "app/png_writer.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <future>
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

// Rows [first, end) of the picture, filtered and compressed on their own.
struct Band {
    int first = 0, end = 0;
    std::string deflated;  ///< raw deflate blocks; empty on failure
    uLong adler = 1;       ///< Adler-32 of the rows as filtered
};

// Ends `band`'s deflate stream as `flush` asks, taking every byte out; false on failure.
bool FlushBand(z_stream& z, std::vector<Bytef>& block, Band& band, int flush) {
    for (;;) {
        const int status = deflate(&z, flush);
        const bool full = z.avail_out == 0;
        TakeOutput(z, block, band.deflated);
        if (flush == Z_FINISH) {
            if (status == Z_STREAM_END) return true;
            if (status != Z_OK) return false;
        } else {
            // A sync flush is complete once deflate leaves output space unused.
            if (status != Z_OK && status != Z_BUF_ERROR) return false;
            if (!full) return true;
        }
    }
}

// Compresses `band` as raw deflate blocks that the next band's can follow: a band that is not
// the last ends with a sync flush (on a byte boundary, no final block), the last one finishes
// the stream. Rows go in one at a time, so the frame is never copied whole.
void CompressBand(const SDL_Surface& s, Band& band, bool last) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    std::vector<Bytef> row(1 + static_cast<size_t>(s.w) * 3), block(64 * 1024);
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
    bool ok = true;
    for (int y = band.first; y < band.end && ok; ++y) {
        FillRow(s, y, row);
        band.adler = adler32(band.adler, row.data(), static_cast<uInt>(row.size()));
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        while (ok && z.avail_in > 0) {
            ok = deflate(&z, Z_NO_FLUSH) == Z_OK;
            if (z.avail_out == 0) TakeOutput(z, block, band.deflated);
        }
    }
    ok = ok && FlushBand(z, block, band, last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    if (!ok) band.deflated.clear();
}

// The zlib stream of every row, or empty on failure. The frame is cut into bands of rows
// compressed at once on their own threads and joined as pigz does: raw deflate blocks one
// after the other, behind one zlib header and the Adler-32 of all the rows. A fixed number
// of bands keeps the file the same on every machine.
std::string CompressRows(const SDL_Surface& s) {
    constexpr int kBands = 8;
    const int count = std::clamp(s.h / 64, 1, kBands);
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) bands[static_cast<size_t>(i)] = {s.h * i / count, s.h * (i + 1) / count, {}, 1};
    std::vector<std::future<void>> jobs;
    for (size_t i = 1; i < bands.size(); ++i)
        jobs.push_back(std::async(std::launch::async, [&, i] { CompressBand(s, bands[i], i + 1 == bands.size()); }));
    CompressBand(s, bands[0], bands.size() == 1);
    for (auto& j : jobs) j.get();
    // 0x78 0x01: deflate with a 32 KB window, compressed for speed (the header's check bits
    // make it a multiple of 31).
    std::string out("\x78\x01", 2);
    uLong adler = 1;
    for (const Band& b : bands) {
        if (b.deflated.empty()) return {};
        out += b.deflated;
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.end - b.first) * (1 + 3 * static_cast<z_off_t>(s.w)));
    }
    AppendBe32(out, static_cast<std::uint32_t>(adler));
    return out;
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
