/*
 * Copies a frame's pixels, encodes them to PNG in memory and writes the files from one background
 * thread. Write queues a job and Work takes it; one mutex guards the queue, the flags, the errors
 * and the spare buffer, but is not held while pixels are copied or encoded. The pixel buffer goes
 * round: Write takes the spare one, the job carries it, and Work hands it back. One condition
 * variable serves both sides, waking the worker for a job or the stop, and Wait when a job is
 * done.
 */
#include "app/png_writer.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cstring>
#include <utility>

namespace pawlour {
namespace {

// One row of ARGB words as R, G, B bytes.
void ToRgb(const std::uint32_t* argb, int width, png_bytep rgb) {
    // The casts keep the low eight bits: 0xFF336699 gives 0x33, 0x66, 0x99.
    for (int x = 0; x < width; ++x, rgb += 3) {
        rgb[0] = static_cast<png_byte>(argb[x] >> 16);
        rgb[1] = static_cast<png_byte>(argb[x] >> 8);
        rgb[2] = static_cast<png_byte>(argb[x]);
    }
}

// libpng reports an error by a jump back out of its calls; nothing with a destructor lives
// between the setjmp and the calls, so the jump leaks nothing.
bool EncodeRows(png_structp png, png_infop info, const FramePixels& p, std::vector<png_byte>& row) {
    // Returns 0 when set and 1 when Fail jumps back. It must stand in the function that makes the
    // libpng calls, since a jump into a function that has returned is undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_buffer_size(png, 1 << 20);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y) {
        ToRgb(p.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width), p.width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

void Append(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// libpng requires that an error handler does not return, hence the jump.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void QuietWarning(png_structp, png_const_charp) {}

}  // namespace

FramePixels CopyPixels(const SDL_Surface& s, std::vector<std::uint32_t> buffer) {
    FramePixels p{0, 0, std::move(buffer)};
    // Width is still 0 here, which is how callers recognise a refusal. A surface that needs
    // locking is refused because its pixels may be read only while locked.
    if (!s.format || s.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&s) || s.w <= 0 || s.h <= 0 ||
        !s.pixels)
        return p;
    p.width = s.w;
    p.height = s.h;
    p.argb.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    const size_t rowBytes = static_cast<size_t>(s.w) * 4;
    // Without row padding one copy does: 1280 pixels make 5120 bytes, equal to the pitch.
    // Otherwise each row is copied alone to leave the padding out.
    if (static_cast<size_t>(s.pitch) == rowBytes) {
        std::memcpy(p.argb.data(), s.pixels, rowBytes * static_cast<size_t>(s.h));
    } else {
        for (int y = 0; y < s.h; ++y)
            std::memcpy(p.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(s.w),
                        static_cast<const std::uint8_t*>(s.pixels) + static_cast<size_t>(y) * static_cast<size_t>(s.pitch),
                        rowBytes);
    }
    return p;
}

std::string EncodePng(const FramePixels& p) {
    if (p.width <= 0 || p.height <= 0) return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    std::vector<png_byte> row(static_cast<size_t>(p.width) * 3);
    if (info) png_set_write_fn(png, &bytes, Append, nullptr);
    const bool ok = info && EncodeRows(png, info, p, row);
    png_destroy_write_struct(&png, &info);
    // Rows written before an error are dropped, so a cut-off PNG never reaches the caller.
    if (!ok) bytes.clear();
    return bytes;
}

PngWriteQueue::~PngWriteQueue() {
    {
        // Set under the mutex, or the worker could test the flag, miss the notification and sleep
        // on while join waits.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool PngWriteQueue::Write(const std::string& path, const SDL_Surface& surface, std::string& error) {
    std::vector<std::uint32_t> buffer;
    {
        std::lock_guard lock(mutex_);
        buffer = std::move(spare_);
    }
    Job job{CopyPixels(surface, std::move(buffer)), std::make_unique<OutputFile>(), path};
    if (job.pixels.width == 0) {
        error = path + ": cannot be written (the picture cannot be encoded)";
        return false;
    }
    if (!job.file->Open(path, error)) return false;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Started under the lock, so the new thread cannot look at the queue before the job is in
        // it.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    // Wait sleeps on the same condition, so notify_one could wake it instead of the worker.
    changed_.notify_all();
    return true;
}

std::vector<std::string> PngWriteQueue::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

void PngWriteQueue::Wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job leaves it before it is encoded.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PngWriteQueue::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Every file asked for is written, even when the queue is going.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so Wait never sees an empty queue with the job
        // unaccounted for.
        busy_ = true;
        lock.unlock();
        std::string error;
        const std::string png = EncodePng(job.pixels);
        if (png.empty()) {
            job.file->Abandon();
            error = job.path + ": cannot be written (the picture cannot be encoded)";
        } else {
            job.file->Write(png);
            job.file->Commit(error);
        }
        lock.lock();
        spare_ = std::move(job.pixels.argb);
        busy_ = false;
        if (!error.empty()) errors_.push_back(std::move(error));
        changed_.notify_all();
    }
}

}  // namespace pawlour
