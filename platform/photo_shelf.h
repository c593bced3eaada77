// The photos of the finished pet, read back for the grown-ups' album.
//
// What it must do:
//   - list the photos of a folder newest first: the files named as the camera names them
//     (SUBJECT-YYYY-MM-DD-HHMMSS.png, or with "-2", "-3", ... for a second in the same
//     second), ordered by that time; any other file is not the game's and is left out;
//   - make small pictures of them beside the game, on one worker thread, so no frame waits
//     for a decoding, and keep what it made for the rest of the run (keyed by the file's
//     path, size and time, so a changed file is made again);
//   - a photo that does not decode (cut short, damaged, not a PNG inside) is dropped from
//     the list when its turn comes, never shown and never a crash;
//   - delete a photo's file on request.
//
// How: the worker takes paths from a queue, reads each within the picture caps, decodes it,
// shrinks it by averaging boxes of pixels and hands the result back; Poll() on the game's
// thread takes what is done. The full picture for the big view goes through the same queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace pawlour {

/// How many photos the shelves' workers are reading now: the game counts as waiting for the
/// outside meanwhile, so a headless run keeps to real time while an album fills.
[[nodiscard]] int PhotoReadsUnderWay();

class PhotoShelf {
public:
    /// The photos of `folder` ("" or a missing folder: none).
    explicit PhotoShelf(std::string folder, int thumbnailWidth = 320);
    ~PhotoShelf();
    PhotoShelf(const PhotoShelf&) = delete;
    PhotoShelf& operator=(const PhotoShelf&) = delete;

    /// The photos' paths, newest first; shrinks as damaged ones are found.
    [[nodiscard]] const std::vector<std::string>& Photos() const { return photos_; }
    /// The small picture of `path`, or nullptr while it is being made (asking queues it).
    std::shared_ptr<const DecodedImage> Thumbnail(const std::string& path);
    /// The whole picture of `path`, or nullptr while it is being read (asking queues it).
    std::shared_ptr<const DecodedImage> Full(const std::string& path);
    /// Takes what the worker finished; returns true when anything changed.
    bool Poll();
    /// Removes the photo's file and its entry; false when the file could not be removed.
    bool Delete(const std::string& path);
    /// True while the worker has something to do.
    [[nodiscard]] bool Busy() const;

    /// True when `fileName` is named as the camera names photos.
    [[nodiscard]] static bool IsPhotoName(const std::string& fileName);

    struct Worker;  ///< the thread and its queues, known only to photo_shelf.cpp

private:
    void Ask(const std::string& path, bool full);

    std::string folder_;
    std::vector<std::string> photos_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace pawlour
