#include "app/textures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/raster_file.h"
#include "app/raster_workers.h"
#include "platform/assets.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/outside_text.h"

namespace pawlour {

namespace {

// A picture size not drawn for this many frames goes once another size of its file is used.
constexpr long long kPictureIdleFrames = 300;
// A text not drawn for this many frames goes.
constexpr long long kTextIdleFrames = 120;

bool IsSvg(const std::string& path) {
    return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

bool AllOpaque(SDL_Surface* s);

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return all.str();
}

// In the format of the output, blits take SDL's fast paths instead of its generic ones.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        SDL_FreeSurface(surface);
        return argb;
    }
    return surface;
}

// Safe to call on worker threads: it touches no renderer and no shared state. An SVG is
// read from the disk cache in `rasterDir` when it holds it, else rasterized and kept there.
Raster Rasterize(const PictureKey& key, const std::filesystem::path& rasterDir) {
    Raster r;
    std::string file;
    if (!IsSvg(key.path)) {
        r.surface = IMG_Load(key.path.c_str());
    } else {
        bool read = false;
        file = ReadFile(key.path, read);
        if (!read || file.empty()) {
            r.error = "cannot read " + key.path;
            return r;
        }
        const CachedRaster kept = LoadRaster(rasterDir, file, key.width, key.height);
        if (kept.surface) {
            r.surface = kept.surface;
            r.opaque = kept.opaque;  // the cache remembers, so a start looks at no pixel
            return r;
        }
        if (!SvgDrawnAsMeasured(file)) {
            r.error = "damaged picture " + key.path;
            return r;
        }
        if (SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()))) {
            r.surface = IMG_LoadSizedSVG_RW(rw, key.width, key.height);
            SDL_RWclose(rw);
        }
    }
    if (!r.surface) {
        r.error = SDL_GetError();
        return r;
    }
    r.surface = ToArgb(r.surface);
    r.opaque = AllOpaque(r.surface);
    if (!file.empty()) SaveRaster(rasterDir, file, key.width, key.height, *r.surface, r.opaque);
    return r;
}

bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s)) return false;
    // A row's pixels ANDed together keep the alpha bits only if every pixel has them all; the
    // loop has no branch, so the compiler runs it over many pixels at a time.
    const Uint32 amask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        Uint32 all = amask;
        for (int x = 0; x < s->w; ++x) {
            Uint32 p;
            std::memcpy(&p, row + x * 4, 4);
            all &= p;
        }
        if ((all & amask) != amask) return false;
    }
    return true;
}

std::string FindFont() {
    // Debian's fonts-dejavu-core; the bold face reads best at a child's distance.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return "-";
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer), rasterDir_(RasterDir()) {
#ifdef __GLIBC__
    // Pixels are large and come and go with the scenes, made on worker threads and freed on
    // this one. glibc would keep freed ones in per-thread heaps after the first (it raises
    // its threshold for mapping memory to the largest block freed), so the process would
    // grow by a scene's art at every switch: a fixed threshold maps every picture of more
    // than 256 KB on its own, and gives it back to the system when it goes.
    static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
    (void)once;
#endif
}

TextureCache::~TextureCache() {
    workers_.reset();  // its threads finish before the renderer's textures go
    for (auto& [key, e] : pictures_)
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
    for (auto& [key, e] : texts_)
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
    for (auto& [image, e] : pixels_)
        if (e.entry.picture.texture) SDL_DestroyTexture(e.entry.picture.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (!fonts_.empty()) TTF_Quit();
}

PictureKey TextureCache::KeyFor(const std::string& path, float width, float height) {
    if (!IsSvg(path)) return {path, 0, 0};
    auto side = [](float v) {
        if (!(v >= 1.f)) return 1;  // also NaN
        return static_cast<int>(std::min(std::lround(v), static_cast<long>(kMaxTextureSide)));
    };
    return {path, side(width), side(height)};
}

namespace {
// A texture of `s` for `renderer`, blended by its alpha; nullptr when it cannot be made.
SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* s) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}
}  // namespace

void TextureCache::SetRasterDir(std::filesystem::path dir) { RasterDir() = std::move(dir); }

std::filesystem::path& TextureCache::RasterDir() {
    static std::filesystem::path dir;
    return dir;
}

void TextureCache::Store(const PictureKey& key, const Raster& r) {
    if (stoodIn_.erase(key)) ++standInsReplaced_;
    Entry& e = pictures_[key];
    e.lastUsed = frame_;
    if (!r.surface) {
        Log::Warning("picture \"" + key.path + "\" cannot be drawn: " + r.error);
        return;
    }
    e.picture.opaque = r.opaque;
    e.picture.texture = Upload(renderer_, r.surface);
    e.picture.width = r.surface->w;
    e.picture.height = r.surface->h;
    SDL_FreeSurface(r.surface);
    if (!e.picture.texture) Log::Warning("picture \"" + key.path + "\" cannot be drawn: " + SDL_GetError());
}

RasterWorkers& TextureCache::Workers() {
    if (!workers_) {
        // Half the cores at most, four at most: the thread that runs and draws the game
        // keeps one, and a phone's other apps the rest.
        const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
        workers_ = std::make_unique<RasterWorkers>(
            [dir = rasterDir_](const PictureKey& key) { return Rasterize(key, dir); }, threads);
    }
    return *workers_;
}

const Picture* TextureCache::Get(const PictureKey& key) {
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        // Asked for ahead: waiting for the worker costs less than making it again.
        std::optional<Raster> ahead;
        if (workers_ && workers_->Asked(key)) {
            workers_->Ask(key, true);
            ahead = workers_->TakeBy(key, RasterWorkers::Clock::time_point::max());
        }
        Store(key, ahead ? *ahead : Rasterize(key, rasterDir_));
        it = pictures_.find(key);
    }
    it->second.lastUsed = frame_;
    it->second.drawn = true;
    return it->second.picture.texture ? &it->second.picture : nullptr;
}

const Picture* TextureCache::GetNearest(PictureKey& key) {
    if (pictures_.count(key)) return Get(key);
    // Sizes of one file sit together in the map, ordered by width.
    const Entry* nearest = nullptr;
    PictureKey nearestKey;
    bool failed = false;
    for (auto it = pictures_.lower_bound({key.path, 0, 0}); it != pictures_.end() && it->first.path == key.path; ++it) {
        if (!it->second.picture.texture) {
            failed = true;
            continue;
        }
        if (!nearest || std::abs(it->first.width - key.width) < std::abs(nearestKey.width - key.width))
            nearest = &it->second, nearestKey = it->first;
    }
    if (!nearest) {
        // A file that failed at one size fails at every size: it is not read again.
        if (failed) return nullptr;
        return Get(key);
    }
    stoodIn_.insert(key);
    Workers().Ask(key, false);
    key = nearestKey;
    return Get(key);
}

void TextureCache::UploadStandIns() {
    if (!workers_) return;
    const auto now = RasterWorkers::Clock::now();
    for (auto it = stoodIn_.begin(); it != stoodIn_.end();) {
        const PictureKey key = *it++;  // Store takes it out of the set
        if (std::optional<Raster> r = workers_->TakeBy(key, now)) Store(key, *r);
    }
}

bool TextureCache::HasAnySize(const std::string& path) const {
    auto it = pictures_.lower_bound({path, 0, 0});
    return it != pictures_.end() && it->first.path == path;
}

bool TextureCache::Prefetch(std::vector<PictureKey> keys, std::optional<std::chrono::microseconds> patience) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::erase_if(keys, [&](const PictureKey& k) { return pictures_.count(k) > 0; });
    if (keys.empty()) return true;
    RasterWorkers& workers = Workers();
    for (const PictureKey& k : keys) workers.Ask(k, true);
    const auto deadline = patience ? RasterWorkers::Clock::now() + *patience : RasterWorkers::Clock::time_point::max();
    bool all = true;
    for (const PictureKey& k : keys) {
        if (std::optional<Raster> r = workers.TakeBy(k, deadline)) {
            Store(k, *r);
        } else {
            all = false;
        }
    }
    return all;
}

void TextureCache::Expect(const std::vector<PictureKey>& keys) {
    expected_.emplace(keys.begin(), keys.end());
    RasterWorkers& workers = Workers();
    workers.KeepOnly(*expected_);
    // Sizes asked for by GetNearest that were dropped now: a frame that still shows one asks again.
    std::erase_if(stoodIn_, [&](const PictureKey& k) { return !workers.Asked(k); });
    // Uploaded ahead of a scene that did not come: it goes at once.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (!it->second.drawn && !expected_->count(it->first)) {
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (const PictureKey& k : *expected_)
        if (!pictures_.count(k)) workers.Ask(k, false);
}

// Art made ahead becomes textures a little every frame, so that a switch finds nothing
// left to upload: pictures until a megabyte is copied (a backdrop alone is 3.7 MB, a
// copy of a few milliseconds, one a frame).
void TextureCache::UploadAhead() {
    if (!workers_) return;
    constexpr size_t kBytesPerFrame = 1 << 20;
    size_t copied = 0;
    while (copied < kBytesPerFrame) {
        // A size a sprite stands in for is taken where the frame's looks are, so that the
        // sprite draws again in the frame its size arrives.
        auto made = workers_->TakeFinishedAhead(stoodIn_);
        if (!made) return;
        if (made->second.surface) copied += static_cast<size_t>(made->second.surface->pitch) * made->second.surface->h;
        Store(made->first, made->second);
    }
}

_TTF_Font* TextureCache::FontAt(int pointSize) {
    if (auto it = fonts_.find(pointSize); it != fonts_.end()) return it->second;
    if (fontPath_.empty()) {
        fontPath_ = FindFont();
        if (fontPath_ == "-") Log::Warning("no font found (install fonts-dejavu-core): texts are not drawn");
    }
    if (fontPath_ == "-") return nullptr;
    if (fonts_.empty() && TTF_Init() != 0) {
        Log::Warning(std::string("texts are not drawn: ") + TTF_GetError());
        fontPath_ = "-";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pointSize);
    if (!font) {
        Log::Warning("font \"" + fontPath_ + "\" cannot be opened: " + TTF_GetError());
        fontPath_ = "-";
        if (fonts_.empty()) TTF_Quit();
        return nullptr;
    }
    fonts_[pointSize] = font;
    return font;
}

namespace {

// The first `count` characters of the UTF-8 line `line`.
std::string_view FirstCharacters(std::string_view line, int count) {
    size_t end = 0;
    for (int seen = 0; end < line.size(); ++end)
        if ((static_cast<unsigned char>(line[end]) & 0xC0) != 0x80 && seen++ == count) break;
    return line.substr(0, end);
}

}  // namespace

std::string TextureCache::FitText(_TTF_Font* font, std::string_view text) {
    // Measuring costs a little for each character: a page's worth is cut first, at a
    // character's edge.
    size_t cut = std::min(text.size(), kMaxTextBytes);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    const std::string whole = ValidUtf8(text.substr(0, cut));
    const int lineHeight = std::max(TTF_FontLineSkip(font), 1);
    const size_t maxLines = static_cast<size_t>(kMaxTextureSide / lineHeight);
    std::string fitted;
    size_t lines = 0;
    for (size_t start = 0; start <= whole.size() && lines < maxLines; ++lines) {
        const size_t end = std::min(whole.find('\n', start), whole.size());
        const std::string line = whole.substr(start, end - start);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, line.c_str(), kMaxTextureSide, &extent, &count) != 0) count = 0;
        if (lines > 0) fitted += '\n';
        fitted += FirstCharacters(line, count);
        start = end + 1;
    }
    return fitted;
}

const Picture* TextureCache::Text(const std::string& text, int pointSize) {
    if (text.empty()) return nullptr;
    pointSize = std::clamp(pointSize, 1, 1000);
    const auto key = std::make_pair(text, pointSize);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.picture.texture ? &it->second.picture : nullptr;
    }
    Entry& e = texts_[key];
    e.lastUsed = frame_;
    TTF_Font* font = FontAt(pointSize);
    if (!font) return nullptr;
    // A text is cut to what a texture can hold before it is rendered: a surface of a whole
    // 900 KB name would take more than a gigabyte. Wrap length 0: lines break only at the
    // text's own line breaks.
    const std::string fitted = FitText(font, text);
    if (fitted.empty()) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, fitted.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    if (s->w <= kMaxTextureSide && s->h <= kMaxTextureSide) {
        e.picture.texture = Upload(renderer_, s);
        e.picture.width = s->w;
        e.picture.height = s->h;
    }
    SDL_FreeSurface(s);
    return e.picture.texture ? &e.picture : nullptr;
}

const Picture* TextureCache::Pixels(const std::shared_ptr<const DecodedImage>& image) {
    if (!image) return nullptr;
    auto [it, made] = pixels_.try_emplace(image.get());
    PixelEntry& e = it->second;
    e.entry.lastUsed = frame_;
    if (!made) return e.entry.picture.texture ? &e.entry.picture : nullptr;
    e.image = image;
    if (image->width <= 0 || image->height <= 0 || image->width > kMaxTextureSide ||
        image->height > kMaxTextureSide)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->rgba.data()), image->width,
                                                        image->height, 32, image->width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    e.entry.picture.texture = Upload(renderer_, s);
    e.entry.picture.width = image->width;
    e.entry.picture.height = image->height;
    SDL_FreeSurface(s);
    return e.entry.picture.texture ? &e.entry.picture : nullptr;
}

void TextureCache::EndFrame() {
    UploadAhead();
    // Looking for idle entries every frame would cost more than it saves.
    if (++frame_ % 60 != 0) return;
    // The newest use of each file: a size not drawn since another was is superseded.
    std::map<std::string, long long> newest;
    for (auto& [key, e] : pictures_) newest[key.path] = std::max(newest[key.path], e.lastUsed);
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        const bool idle = frame_ - it->second.lastUsed > kPictureIdleFrames;
        const bool superseded = newest[it->first.path] > it->second.lastUsed;
        if (idle && (superseded || (expected_ && !expected_->count(it->first)))) {
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pixels_.begin(); it != pixels_.end();) {
        if (frame_ - it->second.entry.lastUsed > kTextIdleFrames) {
            if (it->second.entry.picture.texture) SDL_DestroyTexture(it->second.entry.picture.texture);
            it = pixels_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextIdleFrames) {
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pawlour
