// The photo album: where the camera button's photos of the finished pet are kept.
//
// A photo is the game's picture at 1280×720, drawn by the software renderer as a screenshot
// is, but without the buttons (the pet in its scene). It is written as PNG into the album's
// folder, made when missing, named after the activity and the local time
// ("1bathing-2026-12-24-153012.png"; a second photo in the same second gets "-2", ...),
// under a temporary name first and renamed when whole.
//
// In a window the album is the user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures)
// in a "Pawlour" folder; headless runs keep photos only in the folder --photos names.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "platform/photo.h"

namespace pawlour {

class OffscreenCanvas;

class PhotoAlbum : public PhotoTaker {
public:
    /// An album writing into `folder`.
    explicit PhotoAlbum(std::string folder);
    ~PhotoAlbum() override;

    bool Take(const Runtime& rt, std::string_view subject, std::string& error) override;

    [[nodiscard]] const std::string& Folder() const { return folder_; }
    [[nodiscard]] std::string PhotoFolder() const override { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<OffscreenCanvas> canvas_;  ///< made at the first photo
};

/// The user's album: $XDG_PICTURES_DIR/Pawlour, else $HOME/Pictures/Pawlour; "" when
/// neither variable is set.
[[nodiscard]] std::string DefaultPhotoFolder();

/// The file name of a photo of `subject` taken at `when` (local time), without the folder:
/// SUBJECT-YYYY-MM-DD-HHMMSS.png. Characters of `subject` that a file name should not carry
/// become "_".
[[nodiscard]] std::string PhotoFileName(std::string_view subject, std::time_t when);

}  // namespace pawlour
