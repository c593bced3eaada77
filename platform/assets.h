// Assets: sprites (SVG files under data/art), audio clips (data/sounds) and materials.
// Each is loaded once and shared by name. The runtime needs only names and sizes; decoding
// pictures and sound is the presenter's business, behind its own interfaces.
//
// What it must do: give every user of a name the same object for as long as the game runs
// (a material's texture offset is shared that way), read only what the headless runtime
// needs, and answer a bad or missing file with a one-line reason instead of a crash.
//
// How:
//   - sprite NAME is DATA/art/NAME.svg. Its size is the root <svg> element's width and
//     height (plain numbers or px; without them the viewBox's), at 100 px per world unit,
//     read by libxml2's reader (no network, no entities), which must find the whole
//     document well formed.
//     Its pivot is the centre unless DATA/art/NAME.json says {"pivot": [x, y]}, in [0, 1]
//     of the size from the bottom left.
//   - clip NAME is DATA/sounds/NAME.ogg, Ogg Vorbis. Its length is vorbisfile's total time:
//     the stream's count of samples (the granule position of its last page) over its sample
//     rate; vorbisfile reads the headers and seeks to the end, checking every page.
//   - material NAME is made, with a zero texture offset, the first time it is named.
// Everything stays loaded until the Assets object goes, so pointers to assets never dangle.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace pawlour {

/// A picture. Its size in world units comes from the SVG (100 px per unit).
struct DecodedImage;

struct Sprite {
    std::string name;     ///< file name without folder and extension
    std::string path;     ///< file to decode
    Vec2 size{1.f, 1.f};  ///< width and height in world units
    Vec2 pivot{0.5f, 0.5f};  ///< the point at the object's origin, in [0, 1] of the size, from bottom left
    /// A picture from outside (a downloaded cover image), shown instead of `path`.
    std::shared_ptr<const DecodedImage> pixels;
};

/// A sound.
struct AudioClip {
    std::string name;     ///< file name without folder and extension
    std::string path;     ///< file to decode
    float length = 1.f;   ///< seconds
};

/// A material shared by every sprite display that names it; its texture offset scrolls
/// every one of them at once.
struct Material {
    std::string name;
    Vec2 mainTexOffset{0.f, 0.f};  ///< offset of the texture "_MainTex", in texture widths
};

/// The shared assets of one data folder, by name.
class Assets {
public:
    /// Assets read from `dataDir` (its art/ and sounds/ folders).
    explicit Assets(std::string dataDir = {});
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    /// Where files are read from. Changing it affects only names not loaded yet.
    void SetDataDir(std::string dataDir) { dataDir_ = std::move(dataDir); }
    [[nodiscard]] const std::string& DataDir() const { return dataDir_; }

    /// The sprite `name`, read on first use; nullptr, with the reason in `error` when given,
    /// when its file is missing or unreadable.
    const Sprite* FindSprite(std::string_view name, std::string* error = nullptr);
    /// The audio clip `name`, read on first use; nullptr (reason in `error`) when its file
    /// is missing or not Ogg Vorbis.
    const AudioClip* FindClip(std::string_view name, std::string* error = nullptr);
    /// The material `name`, made on first use; the same object for every caller.
    Material& GetMaterial(std::string_view name);

    /// The file of sprite `name` (it may not exist).
    [[nodiscard]] std::string SpritePath(std::string_view name) const;
    /// The file of clip `name` (it may not exist).
    [[nodiscard]] std::string ClipPath(std::string_view name) const;

private:
    std::string dataDir_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

/// A sprite that code shows over whatever scene runs (the parental gate, the camera
/// button), which no scene file names, and the larger world scale it shows at.
struct CodeSprite {
    std::string name;
    float scale = 1.f;
};
/// Names sprites that code may show in any scene, so that a painter makes them ahead like
/// a scene's own art. Meant for a static initializer beside the code that shows them;
/// returns true.
bool ShownByCode(std::initializer_list<CodeSprite> sprites);
/// Every sprite named by ShownByCode, in the order named.
[[nodiscard]] const std::vector<CodeSprite>& SpritesShownByCode();

/// Width and height in px of the SVG document `text`: the root element's width and height,
/// else its viewBox's. Nothing, with the reason in `error`, when neither is readable.
[[nodiscard]] std::optional<Vec2> SvgPixelSize(std::string_view text, std::string& error);

/// Whether the SVG rasterizer will find in `text` the size SvgPixelSize finds, so that a
/// picture it is handed is drawn, never refused: a well-formed document whose root <svg> has
/// a width and height of plain positive numbers of pixels (digits, a fraction, "px"), read
/// the same by the rasterizer. That one ends a tag at its first '>' (in a comment too), takes
/// every <svg> tag it sees for the picture's own, expands no reference and stops reading a tag
/// at a viewBox it cannot read: the root must be the first and only <svg> tag it sees, with
/// the width and height before any viewBox. The game's own art is always written so.
[[nodiscard]] bool SvgDrawnAsMeasured(std::string_view text);

/// Length in seconds of the Ogg Vorbis file at `path`. Nothing, with the reason in `error`,
/// when it is missing or not Ogg Vorbis.
[[nodiscard]] std::optional<float> OggVorbisLength(const std::string& path, std::string& error);

}  // namespace pawlour
