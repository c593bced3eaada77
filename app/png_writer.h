// PNG files of the game's frames (screenshots and the photos of the pet).
//
// A frame is written at every screenshot and photo, and the first screenshot of a headless
// run lies on the path from the start to the first frame written, so the game thread only
// copies the frame's pixels and opens the file's temporary name (a folder that cannot take
// it is told at once); libpng encodes and writes the file on a worker thread, one file after
// another in the order asked, and the file is renamed over its target when whole. The
// encoding is chosen for speed: 8-bit RGB (a frame on the screen has no transparency), no
// row filter, and zlib's fastest level; on the game's flat cartoon colours the file is within
// a few per cent of the size of filtered rows at the default level.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/output_file.h"

struct SDL_Surface;

namespace pawlour {

/// A frame's pixels as the canvas holds them (ARGB8888 words, rows top first, no padding).
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

/// The pixels of `surface`, which must be ARGB8888; nothing (width 0) for another format or
/// a surface without pixels. They are copied into `buffer`, whose memory is reused.
[[nodiscard]] FramePixels CopyPixels(const SDL_Surface& surface, std::vector<std::uint32_t> buffer = {});

/// The bytes of a PNG file showing `pixels` (alpha is left out); empty when there is
/// nothing to encode or libpng fails.
[[nodiscard]] std::string EncodePng(const FramePixels& pixels);

/// PNG files written on one worker thread, in the order asked.
class PngWriteQueue {
public:
    PngWriteQueue() = default;
    /// Waits for every file asked for.
    ~PngWriteQueue();
    PngWriteQueue(const PngWriteQueue&) = delete;
    PngWriteQueue& operator=(const PngWriteQueue&) = delete;

    /// Copies the pixels of `surface` and opens the temporary file of `path` here; the
    /// worker encodes, writes and renames. Returns false with a one-line `error` when the
    /// picture cannot be copied or the file not opened.
    bool Write(const std::string& path, const SDL_Surface& surface, std::string& error);
    /// The errors of the files that failed since the last call, one line each.
    [[nodiscard]] std::vector<std::string> TakeErrors();
    /// Waits until every file asked for so far is written or has failed.
    void Wait();

private:
    struct Job {
        FramePixels pixels;
        std::unique_ptr<OutputFile> file;
        std::string path;
    };
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;          ///< waiting for the worker
    bool busy_ = false;             ///< the worker holds a job
    bool stopping_ = false;
    std::vector<std::string> errors_;
    /// The pixel buffer of the last file written, kept for the next copy: a fresh one of a
    /// frame's size would cost the game's thread its page faults.
    std::vector<std::uint32_t> spare_;
    std::thread worker_;            ///< started at the first file
};

}  // namespace pawlour
