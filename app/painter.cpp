#include "app/painter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "app/scene_art.h"
#include "platform/components.h"
#include "platform/runtime.h"

namespace pawlour {

// Where one picture goes on the output.
struct Painter::Placement {
    SDL_FRect dst{};            ///< before rotation
    SDL_FPoint centre{};        ///< rotation point, relative to dst
    double angle = 0.0;         ///< degrees, clockwise on screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    float scale = 1.f;          ///< the larger world scale of the object
    bool visible = false;       ///< something of it may show
};

struct Painter::Item {
    enum class Kind { Sprite, Particles, Text, Image } kind;
    int order;   ///< sorting order
    int rank;    ///< hierarchy order of its object
    const Component* component;
    size_t live = 0;  ///< a particle system's: its slot in live_
};

// Everything of one drawn thing that decides its pixels. Two frames whose lists of looks are
// equal draw the same picture. Compared field by field, never by hashing, so no change is
// ever mistaken for none.
struct Painter::Look {
    const Component* component = nullptr;
    const void* art = nullptr;    ///< the sprite, text or raw picture it shows
    std::string text;             ///< a text's letters
    Mat4 world{1.f};              ///< its object's world matrix
    Color color;
    Vec2 scroll{0.f, 0.f};        ///< a material's texture offset
    int order = 0;
    int extra = 0;                ///< a flip, a mask kind, or live particles (never equal)
    long long standIns = 0;       ///< drawn from a stand-in: how many stand-ins were replaced so far
    bool operator==(const Look&) const = default;
};

namespace {

// How long a live picture's frame waits for pictures still being made before it keeps the
// frame before: with the game's own few milliseconds it still makes its 1/60 s.
constexpr std::chrono::microseconds kPatience{10'000};

// How many more still items than the cache holds make it worth drawing the cache again.
constexpr size_t kCacheGrowth = 2;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Rasterizing at twice or four times the window scale keeps a sprite that is scaled up
// (a tool lifted, a star popping) crisp without making a new size for every tween step.
int RasterBucket(float scale) { return scale < 1.5f ? 1 : scale < 3.f ? 2 : 4; }

// The texture of art `size` world units large, drawn at `scale` times its size where a world
// unit is `pixelsPerUnit` pixels: the one size every drawing and every look-ahead asks for.
PictureKey ArtKey(const std::string& path, Vec2 size, float pixelsPerUnit, float scale) {
    const float ppu = pixelsPerUnit * static_cast<float>(RasterBucket(scale));
    return TextureCache::KeyFor(path, size.x * ppu, size.y * ppu);
}

// A live picture rasterizes a sprite at the scale it is shown at rounded up to a step of
// 2^(1/32), 2.2 %: a pulsing or growing sprite passes through a few sizes, each made once,
// and is drawn at the size made, pixel for pixel. Up, never down: drawn at most 2.2 %
// larger than its scale says, a sprite that covers the picture or meets its neighbour still
// does. Finer steps would make more sizes than a pulse reuses; coarser ones would show.
constexpr float kStepsPerDoubling = 32.f;

float ShownScale(float scale) {
    if (!(scale > 0.f) || !std::isfinite(scale)) return 1.f;
    // A hair above a step is the step: a scale of 1 that a tween leaves at 1.0000001 stays 1.
    const float steps = std::ceil(std::log2(scale) * kStepsPerDoubling - 1e-3f);
    return std::exp2(steps / kStepsPerDoubling);
}

// The texture of art `size` world units large as a live picture shows it at `scale`.
PictureKey ShownArtKey(const std::string& path, Vec2 size, float pixelsPerUnit, float scale) {
    const float ppu = pixelsPerUnit * ShownScale(scale);
    return TextureCache::KeyFor(path, size.x * ppu, size.y * ppu);
}

// The larger of an object's world scales along its own x and y.
float WorldScale(const Mat4& m) { return std::max(glm::length(Vec2(m[0])), glm::length(Vec2(m[1]))); }

}  // namespace

namespace {
// The renderer's own sampling of scaled pictures, as the scale-quality hint sets it for the
// textures it makes: "0" or "nearest" (the default) samples the nearest pixel.
int HintedScaleMode() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    if (!hint || SDL_strcasecmp(hint, "0") == 0 || SDL_strcasecmp(hint, "nearest") == 0) return SDL_ScaleModeNearest;
    return SDL_ScaleModeLinear;
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer),
      scaled_(HintedScaleMode()) {
    SDL_RendererInfo info{};
    partial_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Painter::LookAhead(const std::string& dataDir) { sceneArt_ = std::make_unique<SceneArt>(dataDir); }

Painter::~Painter() {
    for (auto& [source, copy] : scrolled_) SDL_DestroyTexture(copy.picture.texture);
    for (Scratch* s : {&maskTarget_, &spriteTarget_, &composed_})
        if (s->texture) SDL_DestroyTexture(s->texture);
    if (dot_.texture) SDL_DestroyTexture(dot_.texture);
    if (cache_) SDL_DestroyTexture(cache_);
}

// ---- Where things go ---------------------------------------------------------------------

namespace {

// `size` and `pivot` are the picture's in the object's local units; `shift` is taken off
// the result (drawing into an offscreen piece of the output).
Painter::Placement Place(const Mat4& m, Vec2 size, Vec2 pivot, bool flipX, const ScreenMap& map, Vec2 shift) {
    Painter::Placement p;
    const Vec2 ax(m[0][0], m[0][1]);
    const Vec2 ay(m[1][0], m[1][1]);
    const float sx = glm::length(ax);
    const float sy = glm::length(ay);
    if (!(sx > 1e-6f && sy > 1e-6f) || !(size.x > 0.f && size.y > 0.f)) return p;
    const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0.f;
    const float ppu = map.PixelsPerUnit();
    const float w = size.x * sx * ppu;
    const float h = size.y * sy * ppu;
    const bool flipH = flipX;
    const bool flipV = mirrored;
    const Vec2 origin = map.ToPixel(Vec2(m[3])) - shift;
    p.centre = {(flipH ? 1.f - pivot.x : pivot.x) * w, (flipV ? pivot.y : 1.f - pivot.y) * h};
    p.dst = {origin.x - p.centre.x, origin.y - p.centre.y, w, h};
    p.angle = -glm::degrees(std::atan2(ax.y, ax.x));
    p.flip = static_cast<SDL_RendererFlip>((flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0));
    p.scale = std::max(sx, sy);
    p.visible = std::isfinite(w) && std::isfinite(h) && std::isfinite(origin.x) && std::isfinite(origin.y);
    return p;
}

// The axis-aligned bounds of a placement after its rotation.
SDL_FRect Bounds(const Painter::Placement& p) {
    const double a = glm::radians(-p.angle);
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const float ox = p.dst.x + p.centre.x, oy = p.dst.y + p.centre.y;
    for (int i = 0; i < 4; ++i) {
        const float dx = (i & 1 ? p.dst.w : 0.f) - p.centre.x;
        const float dy = (i & 2 ? p.dst.h : 0.f) - p.centre.y;
        // Screen y points down, so a clockwise screen angle is this rotation.
        const float x = ox + dx * c + dy * s, y = oy - dx * s + dy * c;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Snapped(float x, float y, float w, float h) {
    const long x0 = std::lround(x), y0 = std::lround(y);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::lround(x + w) - x0),
            static_cast<int>(std::lround(y + h) - y0)};
}

// How much of a texture the picture fills, in texture pixels. The SVG rasterizer keeps a
// picture's shape: it scales by the smaller of the two ratios asked for and rounds the
// surface up, so the drawing can stop short of the texture's last row or column.
Vec2 ContentPixels(const PictureKey& key, const Picture& pic, Vec2 size) {
    if (key.width == 0 || !(size.x > 0.f && size.y > 0.f))
        return {static_cast<float>(pic.width), static_cast<float>(pic.height)};  // not SVG: all of it
    const float aspect = size.x / size.y;
    return {std::min(static_cast<float>(key.width), static_cast<float>(key.height) * aspect),
            std::min(static_cast<float>(key.height), static_cast<float>(key.width) / aspect)};
}

// Widens a placement by the texture's margin beyond its picture (see ContentPixels), on the
// side where the margin lands, so that the drawing itself fills the placement exactly.
Painter::Placement FitToTexture(Painter::Placement p, const Picture& pic, Vec2 content) {
    if (!(content.x > 0.f && content.y > 0.f)) return p;
    const float w = p.dst.w * static_cast<float>(pic.width) / content.x;
    const float h = p.dst.h * static_cast<float>(pic.height) / content.y;
    // The margin is on the texture's right and bottom; a flip moves it left or up.
    if (p.flip & SDL_FLIP_HORIZONTAL) p.dst.x -= w - p.dst.w, p.centre.x += w - p.dst.w;
    if (p.flip & SDL_FLIP_VERTICAL) p.dst.y -= h - p.dst.h, p.centre.y += h - p.dst.h;
    p.dst.w = w;
    p.dst.h = h;
    return p;
}

bool Overlaps(const SDL_FRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.w > 0.f && b.w > 0.f && a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

// Whether a picture `content` pixels wide is a sprite `shown` pixels wide at its shown scale:
// no smaller by more than a pixel, no larger than a step and a pixel.
bool AtShownScale(float content, float shown) {
    return content >= shown - 1.f && content <= shown * std::exp2(1.f / kStepsPerDoubling) + 1.f;
}

// A live picture's placement of a sprite drawn at the size of its raster when that is its
// shown scale (a stand-in of another size is drawn at the exact size): the copy is then
// pixel for pixel. The size changes about the pivot, which stays where it was.
Painter::Placement AtRasterSize(Painter::Placement p, Vec2 content) {
    if (!AtShownScale(content.x, p.dst.w) || !AtShownScale(content.y, p.dst.h)) return p;
    const float kx = content.x / p.dst.w, ky = content.y / p.dst.h;
    p.dst.x += p.centre.x * (1.f - kx);
    p.dst.y += p.centre.y * (1.f - ky);
    p.centre = {p.centre.x * kx, p.centre.y * ky};
    p.dst.w = content.x;
    p.dst.h = content.y;
    return p;
}

bool Upright(const Painter::Placement& p) { return std::abs(p.angle) < 0.01 && p.flip == SDL_FLIP_NONE; }

// A copy that misses the texture's own size by a pixel at most, from the rounding of its
// edges, is drawn at that size: the picture was rasterized for it, and SDL copies 1:1 many
// times faster than it resizes. It keeps its top left corner.
bool OneToOne(SDL_Rect& dst, int w, int h) {
    if (std::abs(dst.w - w) > 1 || std::abs(dst.h - h) > 1) return false;
    dst.w = w;
    dst.h = h;
    return true;
}

// A texture's sampling is read when the renderer runs its queued copies, not when they are
// queued: copies queued before a change are run first, so each keeps the sampling it asked for.
void UseScaleMode(SDL_Renderer* r, SDL_Texture* t, SDL_ScaleMode mode) {
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(t, &now) == 0 && now == mode) return;
    SDL_RenderFlush(r);
    SDL_SetTextureScaleMode(t, mode);
}

// `scaled` is how the renderer samples a picture drawn at another size than its own.
void Blit(SDL_Renderer* r, SDL_ScaleMode scaled, const Picture& pic, const Painter::Placement& p, const Color& c,
          const SDL_Rect* src = nullptr) {
    const Uint8 alpha = Channel(c.a);
    SDL_SetTextureColorMod(pic.texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(pic.texture, alpha);
    SDL_SetTextureBlendMode(pic.texture, pic.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (Upright(p)) {
        // Edges rounded to the nearest pixel line: the software renderer would cut the
        // fractions off, leaving a gap along the bottom and right of a picture-wide backdrop.
        SDL_Rect dst = Snapped(p.dst.x, p.dst.y, p.dst.w, p.dst.h);
        const bool exact = OneToOne(dst, src ? src->w : pic.width, src ? src->h : pic.height);
        // A copy pixel for pixel samples no neighbours: on a GPU without hardware (a virtual
        // X server) blending between texels costs as much as the copy itself.
        UseScaleMode(r, pic.texture, exact ? SDL_ScaleModeNearest : scaled);
        SDL_RenderCopy(r, pic.texture, src, &dst);
    } else {
        UseScaleMode(r, pic.texture, scaled);
        SDL_RenderCopyExF(r, pic.texture, src, &p.dst, p.angle, &p.centre, p.flip);
    }
}

}  // namespace

// ---- The frame ---------------------------------------------------------------------------

bool Painter::Draw(const Runtime& rt, int width, int height) {
    Invalidate();  // the output no longer shows the last frame DrawIfChanged drew
    Collect(rt);
    return Paint(rt, width, height);
}

bool Painter::DrawIfChanged(const Runtime& rt, int width, int height) {
    Collect(rt);
    // Sizes made since the last frame arrive before the looks are taken: a sprite that stood
    // in for one looks different now.
    textures_.UploadStandIns();
    TakeLooks(rt, width, height, looks_);
    if (!drawnLooks_.empty() && looks_ == drawnLooks_) {
        waitedForArt_ = false;
        return false;
    }
    if (!PrepareArt(rt, width, height)) return false;
    MatchLastFrame();
    KeepStillPart(width, height, StillItems());
    std::vector<char> rest(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) rest[i] = !inCache_[i];
    if (!cached_.empty()) ++framesOverStill_;
    if (!partial_ || !DrawChangedPart(width, height, rest)) DrawWhole(width, height, rest);
    EndPaint();
    std::swap(looks_, drawnLooks_);
    return true;
}

// What has stood still for two frames goes into the cache (what moves every other frame
// would make the cache cost a copy more), as long as the rest can be drawn over it. A cache
// that still fits is kept unless the still part has grown well beyond it.
void Painter::KeepStillPart(int width, int height, const std::vector<char>& still) {
    std::vector<char> layer(items_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i)
        layer[i] = still[i] && std::binary_search(stillBefore_.begin(), stillBefore_.end(), items_[i].component);
    const bool fits = CacheFits();
    const auto layered = static_cast<size_t>(std::count(layer.begin(), layer.end(), 1));
    if (!fits || layered > cached_.size() + kCacheGrowth) {
        MakeLayerable(layer);
        const auto kept = static_cast<size_t>(std::count(layer.begin(), layer.end(), 1));
        if (!fits || kept > cached_.size() + kCacheGrowth) BuildCache(width, height, layer);
    }
    stillBefore_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (still[i]) stillBefore_.push_back(items_[i].component);
    std::sort(stillBefore_.begin(), stillBefore_.end());
}

// Draws the whole output: the kept still part and `rest` over it, or every item.
void Painter::DrawWhole(int width, int height, const std::vector<char>& rest) {
    if (cached_.empty()) {
        PaintItems(width, height, {});
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
        PaintOver(rest);
    }
    area_.assign(1, SDL_Rect{0, 0, width, height});
}

void Painter::Invalidate() { drawnLooks_.clear(); }

// ---- Only what changed, on the software renderer -------------------------------------------

namespace {

// The whole pixels `f` touches, within the `width`×`height` output; empty when none.
SDL_Rect Covering(const SDL_FRect& f, int width, int height) {
    if (!(f.w > 0.f && f.h > 0.f)) return {0, 0, 0, 0};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const int x0 = static_cast<int>(std::clamp(std::floor(f.x), 0.f, w));
    const int y0 = static_cast<int>(std::clamp(std::floor(f.y), 0.f, h));
    const int x1 = static_cast<int>(std::clamp(std::ceil(f.x + f.w), 0.f, w));
    const int y1 = static_cast<int>(std::clamp(std::ceil(f.y + f.h), 0.f, h));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Holds(const SDL_Rect& r, const SDL_Rect& b) {
    return r.x <= b.x && r.y <= b.y && r.x + r.w >= b.x + b.w && r.y + r.h >= b.y + b.h;
}

// Adds `r` to `area`, joined with every rectangle it overlaps into their bounding box (and
// so on with what that overlaps): the rectangles of an area never overlap, so no pixel is
// drawn twice.
void Add(std::vector<SDL_Rect>& area, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (size_t k = 0; k < area.size();) {
        if (SDL_HasIntersection(&area[k], &r)) {
            SDL_UnionRect(&area[k], &r, &r);
            area.erase(area.begin() + static_cast<std::ptrdiff_t>(k));
            k = 0;
        } else {
            ++k;
        }
    }
    area.push_back(r);
}

}  // namespace

// Draws the frame again only inside the rectangles where it changed: the kept still part
// there and the items of `rest` over it. False, having drawn nothing, when ChangedArea finds
// that the whole output is to be drawn.
bool Painter::DrawChangedPart(int width, int height, const std::vector<char>& rest) {
    std::vector<SDL_FRect> bounds(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) bounds[i] = ItemBounds(items_[i]);
    const bool part = ChangedArea(bounds, width, height, rest);
    if (part) {
        drawn_ = 0;
        for (const SDL_Rect& rect : area_) PaintArea(rect, bounds, rest);
    }
    drawnBounds_ = std::move(bounds);
    return part;
}

// Sets area_ to the rectangles where this frame differs from the last one drawn: where each
// item whose look changed, or that came or went, is now and was then. False when the whole
// output is to be drawn instead: nothing was drawn before to build on, the output's size, the
// view or a mask changed, things that stood still were put in another order, or more than
// half of the output changed.
bool Painter::ChangedArea(const std::vector<SDL_FRect>& bounds, int width, int height, const std::vector<char>& rest) {
    area_.clear();
    if (drawnLooks_.size() != lead_ + drawnBounds_.size() || !SameOutputAsLastDrawn()) return false;
    std::vector<char> seen(drawnBounds_.size(), 0);
    std::optional<size_t> lastStill;
    for (size_t i = 0; i < items_.size(); ++i) {
        const size_t j = matched_[i];
        if (j == kNew) {
            Add(area_, Covering(bounds[i], width, height));
            continue;
        }
        seen[j] = 1;
        const SDL_FRect& was = drawnBounds_[j];
        const SDL_FRect& is = bounds[i];
        if (drawnLooks_[lead_ + j] == looks_[lead_ + i] && was.x == is.x && was.y == is.y && was.w == is.w &&
            was.h == is.h) {
            // Where two still things overlap, the one drawn last shows: their order must hold.
            if (lastStill && j < *lastStill) return false;
            lastStill = j;
        } else {
            Add(area_, Covering(bounds[i], width, height));
            Add(area_, Covering(drawnBounds_[j], width, height));
        }
    }
    for (size_t j = 0; j < drawnBounds_.size(); ++j)
        if (!seen[j]) Add(area_, Covering(drawnBounds_[j], width, height));
    WidenOverUncut(bounds, width, height, rest);
    long long changed = 0;
    for (const SDL_Rect& r : area_) changed += static_cast<long long>(r.w) * r.h;
    return changed * 2 <= static_cast<long long>(width) * height;
}

// A picture drawn scaled or turned and cut at a rectangle's edge is sampled from where the
// cut starts, not as it is when drawn whole: its pixels inside would not be the whole frame's.
// So every rectangle such a picture of `rest` reaches into is widened to hold all of it (the
// kept still part is copied pixel for pixel).
void Painter::WidenOverUncut(const std::vector<SDL_FRect>& bounds, int width, int height, const std::vector<char>& rest) {
    std::vector<SDL_Rect> uncut;
    for (size_t i = 0; i < items_.size(); ++i) {
        const SDL_Rect b = Covering(bounds[i], width, height);
        if (rest[i] && b.w > 0 && b.h > 0 && !CutsExactly(items_[i])) uncut.push_back(b);
    }
    for (bool widened = true; widened;) {
        widened = false;
        for (const SDL_Rect& b : uncut) {
            const bool cut = std::any_of(area_.begin(), area_.end(), [&](const SDL_Rect& r) {
                return SDL_HasIntersection(&r, &b) && !Holds(r, b);
            });
            if (cut) Add(area_, b), widened = true;
        }
    }
}

// Whether `item` drawn cut to a rectangle shows inside it the pixels it shows drawn whole:
// true of a picture copied at its own size, pixel for pixel (a masked sprite is composed
// whole offscreen and copied so), and of one that draws nothing.
bool Painter::CutsExactly(const Item& item) {
    Placement p;
    const Picture* pic = nullptr;
    switch (item.kind) {
        case Item::Kind::Sprite: {
            const auto& sd = static_cast<const SpriteDisplay&>(*item.component);
            if (sd.maskInteraction != SpriteDisplay::MaskInteraction::None) return true;
            Vec2 content;
            pic = SpritePicture(sd, p, content);
            if (pic) p = FitToTexture(p, *pic, content);
            break;
        }
        case Item::Kind::Text: {
            Color color;
            pic = TextPicture(item, p, color);
            break;
        }
        case Item::Kind::Particles:
        case Item::Kind::Image: return false;  // scaled copies
    }
    if (!pic) return true;
    SDL_Rect dst = Snapped(p.dst.x, p.dst.y, p.dst.w, p.dst.h);
    return Upright(p) && OneToOne(dst, pic->width, pic->height);
}

// Draws the part of the frame inside `rect`, cut to it: the kept still part there (or the
// bars and the background), then every item of `rest` that reaches into it.
void Painter::PaintArea(const SDL_Rect& rect, const std::vector<SDL_FRect>& bounds, const std::vector<char>& rest) {
    const PixelRect& pic = map_.Picture();
    const SDL_Rect picture = Snapped(pic.x, pic.y, pic.w, pic.h);
    SDL_Rect inside{};
    const bool onPicture = SDL_IntersectRect(&rect, &picture, &inside) == SDL_TRUE;
    SDL_RenderSetClipRect(renderer_, &rect);
    if (!cached_.empty()) {
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, cache_, &rect, &rect);
    } else {
        if (!onPicture || !SDL_RectEquals(&inside, &rect)) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &rect);
        }
        if (onPicture) {
            SDL_SetRenderDrawColor(renderer_, kBackground[0], kBackground[1], kBackground[2], 255);
            SDL_RenderFillRect(renderer_, &inside);
        }
    }
    if (onPicture) {
        SDL_RenderSetClipRect(renderer_, &inside);
        const SDL_FRect cut{static_cast<float>(inside.x), static_cast<float>(inside.y), static_cast<float>(inside.w),
                            static_cast<float>(inside.h)};
        for (size_t i = 0; i < items_.size(); ++i)
            if (rest[i] && Overlap(bounds[i], cut)) DrawItem(items_[i]);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Finds each item of this frame among the items of the last frame drawn, by component.
void Painter::MatchLastFrame() {
    matched_.assign(items_.size(), kNew);
    if (drawnLooks_.size() < lead_) return;
    std::unordered_map<const Component*, size_t> before;
    for (size_t j = 0; j + lead_ < drawnLooks_.size(); ++j) before.emplace(drawnLooks_[lead_ + j].component, j);
    for (size_t i = 0; i < items_.size(); ++i)
        if (auto it = before.find(items_[i].component); it != before.end()) matched_[i] = it->second;
}

// Whether the output's size, the view and the masks are those of the last frame drawn.
bool Painter::SameOutputAsLastDrawn() const {
    const auto lead = static_cast<std::ptrdiff_t>(lead_);
    return drawnLooks_.size() >= lead_ &&
           std::equal(looks_.begin(), looks_.begin() + lead, drawnLooks_.begin(), drawnLooks_.begin() + lead);
}

// Which items look as they did in the last frame drawn; none when the output or a mask
// changed.
std::vector<char> Painter::StillItems() const {
    std::vector<char> still(items_.size(), 0);
    if (!SameOutputAsLastDrawn()) return still;
    for (size_t i = 0; i < items_.size(); ++i)
        still[i] = matched_[i] != kNew && drawnLooks_[lead_ + matched_[i]] == looks_[lead_ + i];
    return still;
}

// Whether the cache still shows what it showed, for this frame's items: its items are there,
// in the same order and looking the same, and every other item can be drawn over it. Marks
// the cached items in inCache_.
bool Painter::CacheFits() {
    inCache_.assign(items_.size(), 0);
    if (!cache_ || cached_.empty() || cacheW_ != static_cast<int>(looks_[0].order) ||
        cacheH_ != looks_[0].extra || !std::equal(cacheLead_.begin(), cacheLead_.end(), looks_.begin(), looks_.begin() + static_cast<std::ptrdiff_t>(lead_)) ||
        cacheLead_.size() != lead_)
        return false;
    size_t j = 0;
    for (size_t i = 0; i < items_.size() && j < cached_.size(); ++i) {
        if (cached_[j].component != items_[i].component) continue;
        if (!(cached_[j] == looks_[lead_ + i])) return false;
        inCache_[i] = 1;
        ++j;
    }
    return j == cached_.size() && Layerable(inCache_);
}

// Whether the items not in `layer` can be drawn over a picture of the items in it, in their
// order, with the same pixels as the whole frame: no item of the layer above one of them
// (in drawing order) overlaps it.
bool Painter::Layerable(const std::vector<char>& layer) {
    std::vector<SDL_FRect> over;  // what is drawn over the layer, so far in drawing order
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!layer[i]) {
            over.push_back(ItemBounds(items_[i]));
        } else if (!over.empty()) {
            const SDL_FRect b = ItemBounds(items_[i]);
            for (const SDL_FRect& o : over)
                if (Overlap(o, b)) return false;
        }
    }
    return true;
}

// Takes out of `layer` every item that overlaps something beneath it that is drawn over the
// layer: it is drawn over the layer too, in its order, so the rest can stay in the layer.
void Painter::MakeLayerable(std::vector<char>& layer) {
    std::vector<SDL_FRect> over;
    for (size_t i = 0; i < items_.size(); ++i) {
        const bool in = layer[i];
        if (in && over.empty()) continue;
        const SDL_FRect b = ItemBounds(items_[i]);
        if (in && std::none_of(over.begin(), over.end(), [&](const SDL_FRect& o) { return Overlap(o, b); })) continue;
        layer[i] = 0;
        over.push_back(b);
    }
}

// Draws the items of `layer` into the cache, or empties it when there are none.
void Painter::BuildCache(int width, int height, const std::vector<char>& layer) {
    cached_.clear();
    inCache_.assign(items_.size(), 0);
    if (std::find(layer.begin(), layer.end(), 1) == layer.end()) return;
    if (!cache_ || cacheW_ != width || cacheH_ != height) {
        if (cache_) SDL_DestroyTexture(cache_);
        cache_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        cacheW_ = width, cacheH_ = height;
        if (!cache_) return;
        // Copied 1:1: sampling between pixels would only cost time.
        SDL_SetTextureScaleMode(cache_, SDL_ScaleModeNearest);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, cache_);
    PaintItems(width, height, layer);
    SDL_SetRenderTarget(renderer_, previous);
    cacheLead_.assign(looks_.begin(), looks_.begin() + static_cast<std::ptrdiff_t>(lead_));
    for (size_t i = 0; i < items_.size(); ++i)
        if (layer[i]) cached_.push_back(looks_[lead_ + i]);
    inCache_ = layer;
}

// The looks of the collected items, led by one that stands for the output's size and the
// masks (a mask that moves changes what it shows through).
void Painter::TakeLooks(const Runtime& rt, int width, int height, std::vector<Look>& out) {
    out.clear();
    Look frame;
    frame.order = width;
    frame.extra = height;
    const CameraView view = CameraView::Of(rt);
    frame.world[3] = glm::vec4(view.centre, view.halfHeight, view.aspect);
    out.push_back(frame);
    lead_ = 1 + masks_.size();
    for (const Component* c : masks_) {
        const auto& mask = static_cast<const SpriteMask&>(*c);
        Look look;
        look.component = c;
        look.art = mask.sprite;
        look.world = mask.Object().LocalToWorld();
        out.push_back(std::move(look));
    }
    for (const Item& item : items_) {
        Look look;
        look.component = item.component;
        look.world = item.component->Object().LocalToWorld();
        look.order = item.order;
        switch (item.kind) {
            case Item::Kind::Sprite: {
                const auto& sd = static_cast<const SpriteDisplay&>(*item.component);
                look.art = sd.sprite;
                look.color = sd.color;
                if (sd.material) look.scroll = sd.material->mainTexOffset;
                // Drawn from a stand-in, it looks different once its own size is made.
                if (std::find(standIns_.begin(), standIns_.end(), item.component) != standIns_.end())
                    look.standIns = textures_.StandInsReplaced();
                look.extra = (sd.flipX ? 1 : 0) | static_cast<int>(sd.maskInteraction) << 1;
                break;
            }
            case Item::Kind::Particles: {
                // Live particles move with time: a frame with any is never the same.
                look.extra = live_[item.live].empty() ? 0 : static_cast<int>(rt.Time().frameCount);
                break;
            }
            case Item::Kind::Text:
                if (auto* tm = dynamic_cast<const SpriteTextMesh*>(item.component)) {
                    look.text = tm->text, look.color = tm->color, look.scroll = {tm->size, 0.f};
                } else {
                    const auto& ut = static_cast<const UIText&>(*item.component);
                    look.text = ut.text, look.color = ut.color, look.scroll = {ut.size, 0.f};
                }
                break;
            case Item::Kind::Image: {
                const auto& ri = static_cast<const UIRawImage&>(*item.component);
                look.art = ri.texture->pixels ? static_cast<const void*>(ri.texture->pixels.get()) : ri.texture;
                look.scroll = ri.size;
                break;
            }
        }
        out.push_back(std::move(look));
    }
}

// Draws the collected items.
bool Painter::Paint(const Runtime& rt, int width, int height) {
    if (!PrepareArt(rt, width, height)) return false;
    PaintItems(width, height, {});
    EndPaint();
    return true;
}

// Sets the output's size and has every sprite the frame needs rasterized at once, on worker
// threads. False when a live picture's art is not made in time.
bool Painter::PrepareArt(const Runtime& rt, int width, int height) {
    map_ = ScreenMap(CameraView::Of(rt), static_cast<float>(width), static_cast<float>(height));
    standIns_.clear();
    std::vector<PictureKey> wanted;
    for (const Item& item : items_) {
        if (item.kind != Item::Kind::Sprite) continue;
        const auto& sd = static_cast<const SpriteDisplay&>(*item.component);
        const float scale = WorldScale(sd.Object().LocalToWorld());
        if (!sceneArt_) {
            wanted.push_back(ArtKey(sd.sprite->path, sd.sprite->size, map_.PixelsPerUnit(), scale));
        } else if (!textures_.HasAnySize(sd.sprite->path)) {
            // A size of the file already made stands in for the one the sprite shows at.
            wanted.push_back(ShownArtKey(sd.sprite->path, sd.sprite->size, map_.PixelsPerUnit(), scale));
        }
    }
    if (sceneArt_) PlanAhead(rt);
    waitedForArt_ = !textures_.Prefetch(std::move(wanted), sceneArt_ ? std::optional(kPatience) : std::nullopt);
    return !waitedForArt_;
}

// Draws the bars, the background and the items that `only` marks (every item when it is
// empty).
void Painter::PaintItems(int width, int height, const std::vector<char>& only) {
    const PixelRect& pic = map_.Picture();
    const SDL_Rect clip = Snapped(pic.x, pic.y, pic.w, pic.h);
    // The bars black and the picture its background colour, unless an opaque backdrop
    // drawn first covers them: two full-window fills that would only be painted over.
    const bool covered = !items_.empty() && (only.empty() || only[0]) && CoversPicture(items_.front());
    const bool bars = clip.x > 0 || clip.y > 0 || clip.x + clip.w < width || clip.y + clip.h < height;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!covered || bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    if (!covered) {
        SDL_SetRenderDrawColor(renderer_, kBackground[0], kBackground[1], kBackground[2], 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    drawn_ = 0;
    PaintOver(only);
}

// Draws the items that `only` marks (every item when it is empty) over what is there.
void Painter::PaintOver(const std::vector<char>& only) {
    const PixelRect& pic = map_.Picture();
    const SDL_Rect clip = Snapped(pic.x, pic.y, pic.w, pic.h);
    SDL_RenderSetClipRect(renderer_, &clip);
    for (size_t i = 0; i < items_.size(); ++i)
        if (only.empty() || only[i]) DrawItem(items_[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The end of a frame's drawing: scrolled copies and textures no longer used go.
void Painter::EndPaint() {
    for (auto it = scrolled_.begin(); it != scrolled_.end();) {
        // A copy whose sprite stopped scrolling (or whose texture went) goes with it.
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            SDL_DestroyTexture(it->second.picture.texture);
            it = scrolled_.erase(it);
        }
    }
    textures_.EndFrame();
}

// The art of the running scene, of the scenes that may follow it and of code's pictures over
// any scene, expected at the sizes their sprites show at as the scene files place them (most
// keep that size). One scene file is read a frame at most, so that the first visit of a
// scene with many followers spreads its reading over a few frames; until all are read, what
// was expected before stays expected.
void Painter::PlanAhead(const Runtime& rt) {
    const std::string& scene = rt.SceneList().ActiveName();
    const float ppu = map_.PixelsPerUnit();
    if (scene == plannedScene_ && ppu == plannedPixelsPerUnit_) return;
    std::vector<std::string> names = {scene};
    for (const std::string& next : rt.SceneList().Followers(scene)) names.push_back(next);
    bool readOne = false;
    for (const std::string& name : names) {
        if (sceneArt_->Known(name)) continue;
        if (readOne) return;
        sceneArt_->Of(name);
        readOne = true;
    }
    std::vector<PictureKey> keys;
    auto expect = [&](const std::vector<SceneFile::SpriteUse>& uses) {
        for (const SceneFile::SpriteUse& use : uses) keys.push_back(ShownArtKey(use.sprite->path, use.sprite->size, ppu, use.scale));
    };
    for (const std::string& name : names) expect(sceneArt_->Of(name));
    expect(sceneArt_->ShownByCode());
    textures_.Expect(keys);
    plannedScene_ = scene;
    plannedPixelsPerUnit_ = ppu;
}

void Painter::Collect(const Runtime& rt) {
    items_.clear();
    masks_.clear();
    int rank = 0;
    for (const GameObject* root : rt.Roots()) Visit(*root, rank);
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.rank < b.rank;
    });
    // The looks, the bounds and every cut of the frame ask for the same particles.
    size_t systems = 0;
    for (Item& item : items_) {
        if (item.kind != Item::Kind::Particles) continue;
        if (live_.size() <= systems) live_.emplace_back();
        item.live = systems++;
        LiveParticles(static_cast<const ParticleSystem&>(*item.component), rt.Time().time, live_[item.live]);
    }
}

void Painter::Visit(const GameObject& o, int& rank) {
    if (o.IsRemoved() || !o.ActiveInHierarchy()) return;
    if (leaveOutControls_ && o.Get<OnScreenControl>()) return;
    const int r = rank++;
    for (const auto& owned : o.Components()) {
        const Component* c = owned.get();
        if (c->IsRemoved() || !c->Enabled()) continue;
        if (auto* sd = dynamic_cast<const SpriteDisplay*>(c)) {
            if (sd->sprite) items_.push_back({Item::Kind::Sprite, sd->sortingOrder, r, c});
        } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
            items_.push_back({Item::Kind::Particles, ps->sortingOrder, r, c});
        } else if (auto* tm = dynamic_cast<const SpriteTextMesh*>(c)) {
            items_.push_back({Item::Kind::Text, tm->sortingOrder, r, c});
        } else if (auto* ut = dynamic_cast<const UIText*>(c)) {
            items_.push_back({Item::Kind::Text, ut->sortingOrder, r, c});
        } else if (auto* ri = dynamic_cast<const UIRawImage*>(c)) {
            if (ri->texture) items_.push_back({Item::Kind::Image, ri->sortingOrder, r, c});
        } else if (auto* mask = dynamic_cast<const SpriteMask*>(c)) {
            if (mask->sprite) masks_.push_back(c);
        }
    }
    // Drawing runs no game code, so the child list cannot change while it is walked.
    for (const GameObject* child : o.Children()) Visit(*child, rank);
}

void Painter::DrawItem(const Item& item) {
    switch (item.kind) {
        case Item::Kind::Sprite: DrawSprite(item); break;
        case Item::Kind::Particles: DrawParticles(item); break;
        case Item::Kind::Text: DrawText(item); break;
        case Item::Kind::Image: {
            const auto& ri = static_cast<const UIRawImage&>(*item.component);
            const Placement p = Place(ri.Object().LocalToWorld(), ri.size, {0.5f, 0.5f}, false, map_, {});
            if (!p.visible || !Overlaps(Bounds(p), map_.Picture())) return;
            if (ri.texture->pixels) {
                const Picture* pic = textures_.Pixels(ri.texture->pixels);
                if (!pic) return;
                Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), *pic, p, Color{});
                ++drawn_;
                break;
            }
            PictureKey key;
            const Picture* pic = Art(ri.texture->path, ri.size, p.scale, key);
            if (!pic) return;
            Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), *pic, FitToTexture(p, *pic, ContentPixels(key, *pic, ri.size)), Color{});
            ++drawn_;
            break;
        }
    }
}

// The texture of a sprite display and where it goes, unscrolled; nullptr when nothing of
// it shows.
const Picture* Painter::SpritePicture(const SpriteDisplay& sd, Placement& p, Vec2& content) {
    if (Channel(sd.color.a) == 0) return nullptr;
    const Sprite& sprite = *sd.sprite;
    p = Place(sd.Object().LocalToWorld(), sprite.size, sprite.pivot, sd.flipX, map_, {});
    if (!p.visible || !Overlaps(Bounds(p), map_.Picture())) return nullptr;
    PictureKey key;
    bool standIn = false;
    const Picture* pic = Art(sprite.path, sprite.size, p.scale, key, &standIn);
    if (!pic) return nullptr;
    content = ContentPixels(key, *pic, sprite.size);
    // Bounds, cuts and the copy itself all ask: the sprite is noted once.
    if (standIn && std::find(standIns_.begin(), standIns_.end(), &sd) == standIns_.end()) standIns_.push_back(&sd);
    if (sceneArt_) p = AtRasterSize(p, content);
    return pic;
}

// The picture of art `size` world units large shown at `scale` times that, and its key: as
// the live picture shows it (its shown scale's raster, or a stand-in while that is made, in
// which case `standIn` is set), or at the exact size for screenshots and photos.
const Picture* Painter::Art(const std::string& path, Vec2 size, float scale, PictureKey& key, bool* standIn) {
    if (!sceneArt_) {
        key = ArtKey(path, size, map_.PixelsPerUnit(), scale);
        return textures_.Get(key);
    }
    const PictureKey shown = ShownArtKey(path, size, map_.PixelsPerUnit(), scale);
    key = shown;
    const Picture* pic = textures_.GetNearest(key);
    if (standIn) *standIn = key != shown;
    return pic;
}

// Whether `item` paints every pixel of the picture over what lies beneath: an opaque
// picture, fully opaque, upright, unmasked and unscrolled, whose copy covers the picture.
// Then the fills beneath it would be painted over at once.
bool Painter::CoversPicture(const Item& item) {
    if (item.kind != Item::Kind::Sprite) return false;
    const auto& sd = static_cast<const SpriteDisplay&>(*item.component);
    if (Channel(sd.color.a) != 255 || sd.maskInteraction != SpriteDisplay::MaskInteraction::None) return false;
    if (sd.material && (sd.material->mainTexOffset.x != 0.f || sd.material->mainTexOffset.y != 0.f)) return false;
    Placement p;
    Vec2 content;
    const Picture* pic = SpritePicture(sd, p, content);
    if (!pic || !pic->opaque) return false;
    const Placement fitted = FitToTexture(p, *pic, content);
    if (!Upright(fitted)) return false;
    SDL_Rect dst = Snapped(fitted.dst.x, fitted.dst.y, fitted.dst.w, fitted.dst.h);
    OneToOne(dst, pic->width, pic->height);
    const PixelRect& area = map_.Picture();
    const SDL_Rect clip = Snapped(area.x, area.y, area.w, area.h);
    return dst.x <= clip.x && dst.y <= clip.y && dst.x + dst.w >= clip.x + clip.w && dst.y + dst.h >= clip.y + clip.h;
}

void Painter::DrawSprite(const Item& item) {
    const auto& sd = static_cast<const SpriteDisplay&>(*item.component);
    Placement p;
    Vec2 content;
    const Picture* pic = SpritePicture(sd, p, content);
    if (!pic) return;
    if (sd.material) {
        const Vec2 offset = sd.material->mainTexOffset;
        if (offset.x != 0.f || offset.y != 0.f) pic = Scrolled(*pic, content, offset.x, offset.y);
        if (!pic) return;
    }
    const Placement fitted = FitToTexture(p, *pic, content);
    if (sd.maskInteraction != SpriteDisplay::MaskInteraction::None) {
        DrawMasked(item, *pic, fitted);
    } else {
        Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), *pic, fitted, sd.color);
    }
    ++drawn_;
}

// ---- Scrolling textures -------------------------------------------------------------------

// The picture moved by (offsetX, offsetY) texture widths and wrapped around, as a texture
// whose u runs from the offset: up to four pieces of the source.
const Picture* Painter::Scrolled(const Picture& src, Vec2 content, float offsetX, float offsetY) {
    const float ox = offsetX - std::floor(offsetX);
    const float oy = offsetY - std::floor(offsetY);
    ScrollCopy& copy = scrolled_[src.texture];
    Picture& out = copy.picture;
    if (out.texture && (out.width != src.width || out.height != src.height)) {
        SDL_DestroyTexture(out.texture);
        out.texture = nullptr;
    }
    if (!out.texture) {
        out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.width, src.height);
        if (!out.texture) {
            scrolled_.erase(src.texture);
            return nullptr;
        }
        out.width = src.width;
        out.height = src.height;
    }
    out.opaque = src.opaque;
    copy.used = true;
    // The wrap is at the picture's edge, not at the texture's: its margin must not scroll in.
    const int w = std::clamp(static_cast<int>(std::lround(content.x)), 1, src.width);
    const int h = std::clamp(static_cast<int>(std::lround(content.y)), 1, src.height);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, out.texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const int cutX = std::clamp(static_cast<int>(std::lround(ox * static_cast<float>(w))), 0, w);
    // Texture rows run down, offsets up: a positive y offset shows the picture's lower rows.
    const int cutY = std::clamp(static_cast<int>(std::lround((1.f - oy) * static_cast<float>(h))), 0, h);
    SDL_SetTextureColorMod(src.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(src.texture, 255);
    SDL_SetTextureBlendMode(src.texture, SDL_BLENDMODE_NONE);
    const int xs[2][3] = {{cutX, w - cutX, 0}, {0, cutX, w - cutX}};  // source x, width, target x
    const int ys[2][3] = {{cutY, h - cutY, 0}, {0, cutY, h - cutY}};
    for (const auto& xp : xs)
        for (const auto& yp : ys) {
            if (xp[1] <= 0 || yp[1] <= 0) continue;
            const SDL_Rect from{xp[0], yp[0], xp[1], yp[1]};
            const SDL_Rect to{xp[2], yp[2], xp[1], yp[1]};
            SDL_RenderCopy(renderer_, src.texture, &from, &to);
        }
    SDL_SetTextureBlendMode(src.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    return &out;
}

// ---- Masks -------------------------------------------------------------------------------

SDL_Texture* Painter::ScratchTarget(Scratch& s, int w, int h, int access) {
    if (s.texture && s.w >= w && s.h >= h) return s.texture;
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.w = std::max(w, s.w);
    s.h = std::max(h, s.h);
    s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, s.w, s.h);
    if (!s.texture) s.w = s.h = 0;
    return s.texture;
}

void Painter::DrawMasked(const Item& item, const Picture& picture, const Placement& p) {
    const auto& sd = static_cast<const SpriteDisplay&>(*item.component);
    const bool inside = sd.maskInteraction == SpriteDisplay::MaskInteraction::VisibleInsideMask;
    if (inside && masks_.empty()) return;
    // The piece of the picture the sprite covers, in whole pixels.
    const SDL_FRect b = Bounds(p);
    const PixelRect& pic = map_.Picture();
    const int x0 = static_cast<int>(std::floor(std::max(b.x, pic.x)));
    const int y0 = static_cast<int>(std::floor(std::max(b.y, pic.y)));
    const int x1 = static_cast<int>(std::ceil(std::min(b.x + b.w, pic.x + pic.w)));
    const int y1 = static_cast<int>(std::ceil(std::min(b.y + b.h, pic.y + pic.h)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    SDL_Texture* maskT = ScratchTarget(maskTarget_, w, h, SDL_TEXTUREACCESS_TARGET);
    SDL_Texture* spriteT = ScratchTarget(spriteTarget_, w, h, SDL_TEXTUREACCESS_TARGET);
    SDL_Texture* composedT = ScratchTarget(composed_, w, h, SDL_TEXTUREACCESS_STREAMING);
    if (!maskT || !spriteT || !composedT) return;
    const Vec2 shift(static_cast<float>(x0), static_cast<float>(y0));
    const SDL_Rect area{0, 0, w, h};
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    maskPixels_.resize(n);
    spritePixels_.resize(n);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);

    SDL_SetRenderTarget(renderer_, maskT);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (const Component* c : masks_) {
        const auto& mask = static_cast<const SpriteMask&>(*c);
        const Placement mp = Place(mask.Object().LocalToWorld(), mask.sprite->size, mask.sprite->pivot, false, map_, shift);
        if (!mp.visible) continue;
        PictureKey key;
        if (const Picture* mpic = Art(mask.sprite->path, mask.sprite->size, mp.scale, key))
            Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), *mpic, FitToTexture(mp, *mpic, ContentPixels(key, *mpic, mask.sprite->size)), Color{});
    }
    SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, maskPixels_.data(), w * 4);

    SDL_SetRenderTarget(renderer_, spriteT);
    SDL_RenderClear(renderer_);
    Placement sp = p;
    sp.dst.x -= shift.x;
    sp.dst.y -= shift.y;
    Picture blended = picture;
    blended.opaque = false;  // its edges must blend into the transparent piece
    Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), blended, sp, sd.color);
    SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, spritePixels_.data(), w * 4);
    SDL_SetRenderTarget(renderer_, previous);

    // Drawn onto transparent black, the sprite's colours came out multiplied by its alpha;
    // divide that back out, then take the mask's coverage as the new alpha's factor.
    for (size_t i = 0; i < n; ++i) {
        const unsigned s = spritePixels_[i];
        const unsigned a = s >> 24;
        const unsigned m = maskPixels_[i] >> 24;
        const unsigned cover = inside ? m : 255u - m;
        const unsigned outA = a * cover / 255u;
        if (outA == 0) {
            spritePixels_[i] = 0;
            continue;
        }
        auto un = [a](unsigned v) { return std::min(255u, (v * 255u + a / 2) / a); };
        spritePixels_[i] = outA << 24 | un(s >> 16 & 255u) << 16 | un(s >> 8 & 255u) << 8 | un(s & 255u);
    }
    SDL_UpdateTexture(composedT, &area, spritePixels_.data(), w * 4);
    SDL_SetTextureBlendMode(composedT, SDL_BLENDMODE_BLEND);
    const SDL_Rect to{x0, y0, w, h};
    SDL_RenderCopy(renderer_, composedT, &area, &to);
}

// ---- Particles and text --------------------------------------------------------------------

const Picture* Painter::DotTexture() {
    if (dot_.texture) return &dot_;
    constexpr int kSide = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float d = std::hypot(x + 0.5f - kSide / 2.f, y + 0.5f - kSide / 2.f) / (kSide / 2.f);
            const auto a = static_cast<unsigned>(std::clamp((1.f - d) * 3.f, 0.f, 1.f) * 255.f);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = a << 24 | 0xffffffu;
        }
    dot_.texture = SDL_CreateTextureFromSurface(renderer_, s);
    dot_.width = dot_.height = kSide;
    SDL_FreeSurface(s);
    return dot_.texture ? &dot_ : nullptr;
}

namespace {
// The shape of a system's particles: its sprite's, whose larger side `size` is; else round.
bool HasShape(const ParticleSystem& ps) { return ps.sprite && ps.sprite->size.x > 0.f && ps.sprite->size.y > 0.f; }
Vec2 ParticleShape(const ParticleSystem& ps) {
    return HasShape(ps) ? ps.sprite->size / std::max(ps.sprite->size.x, ps.sprite->size.y) : Vec2{1.f, 1.f};
}

// The pixels of a particle of `shape` on `map`; none when it is not seen.
std::optional<SDL_FRect> ParticlePixels(const Particle& part, Vec2 shape, const ScreenMap& map) {
    const float side = part.size * map.PixelsPerUnit();
    if (!(side > 0.f) || Channel(part.color.a) == 0) return std::nullopt;
    const Vec2 at = map.ToPixel(part.position);
    return SDL_FRect{at.x - side * shape.x * 0.5f, at.y - side * shape.y * 0.5f, side * shape.x, side * shape.y};
}
}  // namespace

void Painter::DrawParticles(const Item& item) {
    const auto& ps = static_cast<const ParticleSystem&>(*item.component);
    const std::vector<Particle>& particles = live_[item.live];
    if (particles.empty()) return;
    const float ppu = map_.PixelsPerUnit();
    const Vec2 shape = ParticleShape(ps);
    const Picture* pic = nullptr;
    if (HasShape(ps)) {
        const float side = std::max(ps.startSize, ps.endSize) * ppu;
        pic = textures_.Get(TextureCache::KeyFor(ps.sprite->path, side * shape.x, side * shape.y));
    } else {
        pic = DotTexture();
    }
    if (!pic) return;
    const PixelRect& area = map_.Picture();
    for (const Particle& part : particles) {
        const std::optional<SDL_FRect> pixels = ParticlePixels(part, shape, map_);
        if (!pixels) continue;
        Placement p;
        p.dst = *pixels;
        if (!Overlaps(p.dst, area)) continue;
        Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), *pic, p, part.color);
        ++drawn_;
    }
}

// A text's picture and where it goes; nullptr when nothing of it shows.
const Picture* Painter::TextPicture(const Item& item, Placement& p, Color& color) {
    const std::string* text = nullptr;
    float size = 0.f;
    if (auto* tm = dynamic_cast<const SpriteTextMesh*>(item.component)) {
        text = &tm->text, color = tm->color, size = tm->size;
    } else {
        const auto& ut = static_cast<const UIText&>(*item.component);
        text = &ut.text, color = ut.color, size = ut.size;
    }
    if (text->empty() || Channel(color.a) == 0 || !(size > 0.f)) return nullptr;
    const Mat4& m = item.component->Object().LocalToWorld();
    const float scale = glm::length(Vec2(m[1]));
    // `size` is the height of a capital letter; DejaVu's capitals are 0.73 of its point size.
    const float pointSize = size * scale * map_.PixelsPerUnit() / 0.73f;
    if (!(pointSize >= 1.f)) return nullptr;
    const Picture* pic = textures_.Text(*text, static_cast<int>(std::lround(std::min(pointSize, 1000.f))));
    if (!pic) return nullptr;
    const float unitsPerPixel = 1.f / (map_.PixelsPerUnit() * scale);
    const Vec2 worldSize(static_cast<float>(pic->width) * unitsPerPixel, static_cast<float>(pic->height) * unitsPerPixel);
    p = Place(m, worldSize, {0.5f, 0.5f}, false, map_, {});
    if (!p.visible || !Overlaps(Bounds(p), map_.Picture())) return nullptr;
    return pic;
}

void Painter::DrawText(const Item& item) {
    Placement p;
    Color color;
    const Picture* pic = TextPicture(item, p, color);
    if (!pic) return;
    Blit(renderer_, static_cast<SDL_ScaleMode>(scaled_), *pic, p, color);
    ++drawn_;
}

// The pixels an item may paint, with a pixel to spare on each side for the rounding of its
// edges and the smoothing of scaled pictures; empty when it paints none. A particle system's
// are those of its live particles now.
SDL_FRect Painter::ItemBounds(const Item& item) {
    constexpr float kSpare = 2.f;
    const SDL_FRect none{0.f, 0.f, 0.f, 0.f};
    SDL_FRect b = none;
    switch (item.kind) {
        case Item::Kind::Sprite: {
            Placement p;
            Vec2 content;
            const Picture* pic = SpritePicture(static_cast<const SpriteDisplay&>(*item.component), p, content);
            if (!pic) return none;
            b = Bounds(FitToTexture(p, *pic, content));
            break;
        }
        case Item::Kind::Text: {
            Placement p;
            Color color;
            if (!TextPicture(item, p, color)) return none;
            b = Bounds(p);
            break;
        }
        case Item::Kind::Image: {
            const auto& ri = static_cast<const UIRawImage&>(*item.component);
            const Placement p = Place(ri.Object().LocalToWorld(), ri.size, {0.5f, 0.5f}, false, map_, {});
            if (!p.visible) return none;
            b = Bounds(p);
            break;
        }
        case Item::Kind::Particles: {
            const Vec2 shape = ParticleShape(static_cast<const ParticleSystem&>(*item.component));
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (const Particle& part : live_[item.live]) {
                const std::optional<SDL_FRect> p = ParticlePixels(part, shape, map_);
                if (!p) continue;
                x0 = std::min(x0, p->x), y0 = std::min(y0, p->y);
                x1 = std::max(x1, p->x + p->w), y1 = std::max(y1, p->y + p->h);
            }
            if (!(x0 < x1 && y0 < y1) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return none;
            b = {x0, y0, x1 - x0, y1 - y0};
            break;
        }
    }
    return {b.x - kSpare, b.y - kSpare, b.w + 2.f * kSpare, b.h + 2.f * kSpare};
}

}  // namespace pawlour