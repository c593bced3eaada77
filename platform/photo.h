// Photos of the finished pet: the game's picture, without its buttons, kept as a picture file.
//
// What it must do:
//   - the game asks for a photo by the name of what it shows (the activity); whoever is
//     installed draws the running game and writes the file;
//   - with nobody installed (headless runs that were not given a photo folder, most tests)
//     a photo is taken nowhere and nothing is said;
//   - a photo that cannot be written is one warning line, "photo not saved: " followed by
//     the reason; nothing is shown to the child and the game goes on.
//
//     MyAlbum album;                  // a PhotoTaker
//     PhotoTakerScope use(album);
//     TakePhoto("1bathing");          // album.Take(runtime, "1bathing", error)
#pragma once

#include <string>
#include <string_view>

namespace pawlour {

class Runtime;

/// Where photos go.
class PhotoTaker {
public:
    virtual ~PhotoTaker() = default;
    /// Draws the picture of `rt` as it stands, without its buttons, and keeps it as a photo
    /// named after `subject`. Returns false with a one-line `error` when it cannot be kept.
    virtual bool Take(const Runtime& rt, std::string_view subject, std::string& error) = 0;
    /// The folder the photos are kept in ("" when it is not a folder).
    [[nodiscard]] virtual std::string PhotoFolder() const { return {}; }
};

/// The folder the installed taker keeps its photos in: where the album reads them back;
/// "" when photos are kept nowhere.
[[nodiscard]] std::string KeptPhotosFolder();

/// Takes a photo of the running game through the installed taker, if any; a failure is one
/// warning line and nothing more.
void TakePhoto(std::string_view subject);

/// True while some taker is installed: photos are really kept.
[[nodiscard]] bool PhotosKept();

/// Installs `taker` while it lives; restores the previous one (or none) after.
class PhotoTakerScope {
public:
    explicit PhotoTakerScope(PhotoTaker& taker);
    ~PhotoTakerScope();
    PhotoTakerScope(const PhotoTakerScope&) = delete;
    PhotoTakerScope& operator=(const PhotoTakerScope&) = delete;

private:
    PhotoTaker* previous_;
};

}  // namespace pawlour
