// The photo album: where the camera button's photos of the finished pet are kept.
//
// A photo is the game's picture at 1280×720, drawn by the software renderer as a screenshot
// is, but without the buttons (the pet in its scene). It is written as PNG into the album's
// folder, made when missing, named after the activity and the local time
// ("1bathing-2026-12-24-153012.png"; a second photo in the same second gets "-2", ...),
// under a temporary name first and renamed when whole. The game thread only copies the
// picture; the file is encoded and written beside the game, and a write that fails there is
// the warning line at the next photo or at Finish.
//
// In a window the album is the user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures)
// in a "Pawlour" folder; headless runs keep photos only in the folder --photos names.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/png_writer.h"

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
    /// Waits until every photo taken is written; each that failed is a warning line.
    void Finish();
    [[nodiscard]] std::string PhotoFolder() const override { return folder_; }

private:
    void WarnOfFailedWrites();

    std::string folder_;
    std::unique_ptr<OffscreenCanvas> canvas_;  ///< made at the first photo
    std::set<std::string> named_;  ///< every file name given, written yet or not
    PngWriteQueue writes_;
};

/// The user's album: Pawlour/ in the pictures folder; "" when there is none.
[[nodiscard]] std::string DefaultPhotoFolder();

/// The user's pictures folder, found as `xdg-user-dir PICTURES` finds it: $XDG_PICTURES_DIR,
/// else the XDG_PICTURES_DIR line of user-dirs.dirs in $XDG_CONFIG_HOME (default
/// ~/.config), else ~/Pictures; "" when none of them gives a folder.
[[nodiscard]] std::string PicturesFolder();

/// The folder a line of user-dirs.dirs gives for the pictures, with "$HOME" made `home`:
/// XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path in double quotes; nothing for
/// other lines, and for a value that is neither.
[[nodiscard]] std::optional<std::string> PicturesLine(std::string_view line, const std::string& home);

/// The file name of a photo of `subject` taken at `when` (local time), without the folder:
/// SUBJECT-YYYY-MM-DD-HHMMSS.png. Characters of `subject` that a file name should not carry
/// become "_".
[[nodiscard]] std::string PhotoFileName(std::string_view subject, std::time_t when);

}  // namespace pawlour
