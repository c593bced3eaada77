// Pictures and text turned into textures of one renderer, made once and kept while used.
//
// SVG art is rasterized at the size it shows at (the window's scale), so it stays crisp in a
// small window and in full screen alike; each size is its own entry. Other picture files (a
// downloaded PNG) load at their own size and are scaled when drawn. Text is rendered in
// white with SDL_ttf and tinted when drawn.
//
// Memory stays bounded: a picture size that has not been drawn for a while goes as soon as
// another size of the same file is in use (the window was resized), and a text that has not
// been drawn for a while goes (a counter shows a new number). A file that cannot be loaded
// is reported once and then skipped, never retried every frame.
//
// Rasterizing is the slow part of a scene's first frame (a backdrop takes 50 to 70 ms), so
// it happens on worker threads (app/raster_workers.h): Prefetch rasterizes the pictures a
// frame needs there, waiting for them or, given a patience, only that long; Expect names
// the art expected soon (the running scene's and that of the scenes that may follow), which
// the workers rasterize in the background so that a switch finds it done. Only the upload
// to the renderer stays on the calling thread: a little at the end of every frame for the
// art made ahead, so that a switch has none left to do. Pictures expected and not yet
// drawn go when they are no longer expected.
// Once Expect has named the art expected, a picture not drawn for a while also goes when it
// is not among it: memory holds the scene that runs and the ones that may follow, not every
// scene played so far.
// Once SetRasterDir names a folder, rasterized SVG art is kept there (app/raster_file.h)
// and read back by later runs instead of being rasterized again.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace pawlour {

struct DecodedImage;
struct Raster;
class RasterWorkers;

/// A texture and what the painter needs to know of it.
struct Picture {
    SDL_Texture* texture = nullptr;  ///< owned by the cache
    int width = 0;                   ///< pixels
    int height = 0;                  ///< pixels
    bool opaque = false;             ///< no transparent pixel: may be drawn without blending
};

/// A picture file at a size in pixels (0×0: the file's own size, for non-SVG files).
struct PictureKey {
    std::string path;
    int width = 0;
    int height = 0;
    auto operator<=>(const PictureKey&) const = default;
};

/// The largest side, in pixels, of any picture or text texture made.
inline constexpr int kMaxTextureSide = 4096;
/// The most bytes of a text that are measured for drawing; the rest is never drawn.
inline constexpr std::size_t kMaxTextBytes = 16u << 10;

class TextureCache {
public:
    /// A cache for textures of `renderer`, which must outlive it.
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The key for drawing `path` at `width`×`height` pixels: sizes are clamped to
    /// [1, kMaxTextureSide], and files that are not SVG use their own size.
    [[nodiscard]] static PictureKey KeyFor(const std::string& path, float width, float height);
    /// The texture for `key`, made now when missing; nullptr when the file cannot be loaded.
    const Picture* Get(const PictureKey& key);
    /// The texture for `key` when it is made. Otherwise, when another size of the same file
    /// is made, the nearest of those in width: `key` is set to its key, and the size asked for
    /// is made in the background for a later frame (nothing waits for it). Otherwise as Get.
    /// For a live picture, whose frames must not wait for a size a tween passes through.
    const Picture* GetNearest(PictureKey& key);
    /// Uploads the pictures asked for by GetNearest that are made by now, without waiting;
    /// a still screen calls it too, since it draws nothing until they come.
    void UploadStandIns();
    /// True when some size of `path` is held, made or failed.
    [[nodiscard]] bool HasAnySize(const std::string& path) const;
    /// How many pictures asked for by GetNearest have been made since the cache began: a
    /// frame drawn with a stand-in looks different once this changes.
    [[nodiscard]] long long StandInsReplaced() const { return standInsReplaced_; }
    /// Makes the missing textures of `keys`, rasterizing on worker threads. Without
    /// `patience` it waits for all of them; with it, no longer than that, and the pictures
    /// not finished by then go on being made for a later call. Returns whether all are made.
    bool Prefetch(std::vector<PictureKey> keys, std::optional<std::chrono::microseconds> patience = std::nullopt);
    /// Names the art expected soon: the missing pictures of `keys` are rasterized in the
    /// background, and what an earlier call expected and this one does not is let go.
    void Expect(const std::vector<PictureKey>& keys);
    /// A texture of decoded pixels (a picture from outside), made on first use and kept while
    /// it is drawn; nullptr when it cannot be made.
    const Picture* Pixels(const std::shared_ptr<const DecodedImage>& image);
    /// `text` rendered in white at `pointSize` (clamped to [1, 1000]), cut to what fits a
    /// texture: lines beyond its height and characters beyond its width are left out;
    /// nullptr when the text is empty or no font is found.
    const Picture* Text(const std::string& text, int pointSize);
    /// The part of `text` that `font` draws within kMaxTextureSide × kMaxTextureSide.
    [[nodiscard]] static std::string FitText(_TTF_Font* font, std::string_view text);
    /// Ends a frame: uploads some of the art made ahead and forgets entries left unused, as
    /// described at the top of this file.
    void EndFrame();
    /// Keeps rasterized art of every cache of the process made from now on in `dir` (empty,
    /// the default: nowhere). The executable names the user's cache folder; tests name their own.
    static void SetRasterDir(std::filesystem::path dir);

    /// How many picture and text entries are held.
    [[nodiscard]] size_t Size() const { return pictures_.size() + texts_.size() + pixels_.size(); }

private:
    struct Entry {
        Picture picture;
        long long lastUsed = 0;  ///< frame number
        bool drawn = false;      ///< asked for by a frame, not only uploaded ahead
    };
    static std::filesystem::path& RasterDir();
    void Store(const PictureKey& key, const Raster& r);
    void UploadAhead();
    RasterWorkers& Workers();
    _TTF_Font* FontAt(int pointSize);

    SDL_Renderer* renderer_;
    std::filesystem::path rasterDir_;  ///< SetRasterDir's folder when the cache was made
    long long frame_ = 0;
    std::map<PictureKey, Entry> pictures_;                 ///< failed loads hold a null texture
    std::map<std::pair<std::string, int>, Entry> texts_;   ///< by text and point size
    struct PixelEntry {
        Entry entry;
        std::shared_ptr<const DecodedImage> image;  ///< held so its address stays its own
    };
    std::map<const DecodedImage*, PixelEntry> pixels_;   ///< pictures from outside
    std::map<int, _TTF_Font*> fonts_;                      ///< by point size
    std::unique_ptr<RasterWorkers> workers_;              ///< made at the first need
    std::optional<std::set<PictureKey>> expected_;         ///< what Expect last named
    std::set<PictureKey> stoodIn_;                         ///< asked for by GetNearest, not yet made
    long long standInsReplaced_ = 0;
    std::string fontPath_;                                 ///< "" until looked up; "-" when none
};

}  // namespace pawlour
