// Draws the runtime's scene with an SDL renderer: what a person sees of the game.
//
// It only reads the runtime. Each frame it walks the active objects in hierarchy order
// (depth first, parents before children) and collects what shows: sprite displays, particle
// systems, sprite texts, UI texts and UI raw images that are enabled. These draw by sorting
// order, ties in hierarchy order, and within one object in component order. Each takes its
// object's world position, rotation about z and scale (a negative scale or a half turn
// about x or y mirrors it), and its colour and alpha; alpha outside [0, 1] draws as the
// nearest end. A sprite with a material scrolls its texture by the material's offset.
//
// Masks. A sprite display whose maskInteraction is VisibleInsideMask shows only where some
// enabled sprite mask of the scene covers it (VisibleOutsideMask: only where none does).
// Renderers have no stencil in SDL, so such a sprite is drawn into a small offscreen
// texture the size of its bounds, the masks are drawn into another, and the two are
// combined pixel by pixel before the result is drawn. Only masked sprites pay for this.
//
// The picture is the camera's view letterboxed into the output (app/view.h); the bars are
// black. SVG art is rasterized at the output's scale, so it is crisp at every window size.
//
// A live picture (a window; LookAhead) never stalls at a scene switch: while a scene runs,
// the art of the scenes that may follow it (Scenes::Followers) is rasterized in the
// background, at the sizes the scene files' sprites show at as the files place them, so
// the switch finds it made. A frame whose pictures are still not all made 10 ms after it
// asks (the first frames of the game, a picture a tween scales up) is not drawn: the output
// keeps the frame before, and the picture moves on as soon as they are. Screenshots and
// photos wait for every picture instead, so they show the same pixels on every run.
//
// A live picture also draws art at the size it is shown, so that a sprite a tween scales
// (a pulsing button, a growing balloon) is copied pixel for pixel instead of resized every
// frame: its raster is made at its shown scale rounded up to a step of 2.2 %, and it is drawn
// at that size. While that size is not made, another size of the same picture stands in,
// drawn resized, and the size is made in the background; the frame never waits for it, and
// draws again when it is made. Screenshots and photos draw every picture at its exact size.
//
// DrawIfChanged draws over a kept texture of what stands still. On SDL's software renderer,
// where every pixel drawn costs the processor, it draws again only the rectangles where
// something changed (see DrawnArea); a renderer with a graphics card draws the whole frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/particles.h"
#include "app/textures.h"
#include "app/view.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace pawlour {

class Runtime;
class Component;

class Painter {
public:
    /// A painter drawing with `renderer`, which must outlive it.
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Draws the frame of `rt` over the renderer's whole output of `width`×`height` pixels
    /// (bars and picture). It does not present the frame. Returns false, having drawn
    /// nothing, when a live picture's art is not made yet (see LookAhead).
    bool Draw(const Runtime& rt, int width, int height);

    /// Draws as Draw does, but only when the frame would look different from the last one
    /// this painter drew: something drawn moved, changed its picture, colour, alpha, text or
    /// order, appeared or went, a particle system has live particles, or the output size
    /// changed. Returns true when it drew (and the frame is to be presented). A still screen
    /// costs one walk of the scene and nothing else.
    bool DrawIfChanged(const Runtime& rt, int width, int height);

    /// Makes the next DrawIfChanged draw the whole output even if nothing changed (the window
    /// was uncovered).
    void Invalidate();

    /// The rectangles of the output the last DrawIfChanged drew, the whole output when it
    /// drew all of it: what is to be presented.
    [[nodiscard]] const std::vector<SDL_Rect>& DrawnArea() const { return area_; }
    /// Whether DrawIfChanged draws only the changed part of the output (the default on SDL's
    /// software renderer) or whole frames over the kept still part (elsewhere).
    void SetPartialRedraw(bool partial) {
        partial_ = partial;
        Invalidate();
    }

    /// Makes this a live picture of the game whose scene files and art are in `dataDir`
    /// (the same folder the runtime reads): art is rasterized ahead of the scenes that may
    /// come, and a frame never waits long for a picture (see the top of this file).
    void LookAhead(const std::string& dataDir);

    /// Leaves out of the picture every object marked as one of the screen's controls
    /// (OnScreenControl) and everything below it: a photo shows the pet in its scene, taps
    /// and all, without the home, next and camera buttons or the option panels. Off by default.
    void SetLeaveOutControls(bool leaveOut) { leaveOutControls_ = leaveOut; }

    /// True when the last Draw or DrawIfChanged drew nothing because its art was not made.
    [[nodiscard]] bool WaitedForArt() const { return waitedForArt_; }
    /// How many frames DrawIfChanged drew over the kept still part of the picture.
    [[nodiscard]] int FramesOverStillPart() const { return framesOverStill_; }
    /// How many things (sprites, particles, texts, images) the last Draw drew.
    [[nodiscard]] int LastDrawCount() const { return drawn_; }
    [[nodiscard]] TextureCache& Textures() { return textures_; }

    /// The colour of the picture where nothing is drawn.
    static constexpr unsigned char kBackground[3] = {49, 77, 121};

    struct Placement;  ///< where one picture goes on the output

private:
    struct Item;
    struct Scratch;
    struct Look;
    void Collect(const Runtime& rt);
    bool Paint(const Runtime& rt, int width, int height);
    bool PrepareArt(const Runtime& rt, int width, int height);
    void PaintItems(int width, int height, const std::vector<char>& only);
    void PaintOver(const std::vector<char>& only);
    void EndPaint();
    void MatchLastFrame();
    [[nodiscard]] bool SameOutputAsLastDrawn() const;
    [[nodiscard]] std::vector<char> StillItems() const;
    void KeepStillPart(int width, int height, const std::vector<char>& still);
    void DrawWhole(int width, int height, const std::vector<char>& rest);
    bool DrawChangedPart(int width, int height, const std::vector<char>& rest);
    bool ChangedArea(const std::vector<SDL_FRect>& bounds, int width, int height, const std::vector<char>& rest);
    void WidenOverUncut(const std::vector<SDL_FRect>& bounds, int width, int height, const std::vector<char>& rest);
    void PaintArea(const SDL_Rect& rect, const std::vector<SDL_FRect>& bounds, const std::vector<char>& rest);
    bool CutsExactly(const Item& item);
    bool CacheFits();
    bool Layerable(const std::vector<char>& layer);
    void MakeLayerable(std::vector<char>& layer);
    void BuildCache(int width, int height, const std::vector<char>& layer);
    SDL_FRect ItemBounds(const Item& item);
    const Picture* TextPicture(const Item& item, Placement& p, Color& color);
    void TakeLooks(const Runtime& rt, int width, int height, std::vector<Look>& out);
    void PlanAhead(const Runtime& rt);
    void Visit(const class GameObject& o, int& rank);
    void DrawItem(const Item& item);
    void DrawSprite(const Item& item);
    const Picture* SpritePicture(const class SpriteDisplay& sd, Placement& p, Vec2& content);
    const Picture* Art(const std::string& path, Vec2 size, float scale, PictureKey& key, bool* standIn = nullptr);
    bool CoversPicture(const Item& item);
    void DrawParticles(const Item& item);
    void DrawText(const Item& item);
    void DrawMasked(const Item& item, const Picture& picture, const Placement& p);
    const Picture* Scrolled(const Picture& picture, Vec2 content, float offsetX, float offsetY);
    const Picture* DotTexture();
    SDL_Texture* ScratchTarget(Scratch& s, int w, int h, int access);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    int scaled_;  ///< the SDL_ScaleMode of pictures drawn at another size than their own
    ScreenMap map_{CameraView{}, 1280.f, 720.f};
    std::vector<Item> items_;
    std::vector<Look> looks_;       ///< how this frame's items look, for DrawIfChanged
    std::vector<Look> drawnLooks_;  ///< and how those of the last frame drawn looked
    size_t lead_ = 0;               ///< looks before the items': the output and the masks
    // The still part of the picture: the frame as drawn with only the items that stood still,
    // kept in a texture, so a frame where a few things move copies it and draws those over it.
    SDL_Texture* cache_ = nullptr;
    int cacheW_ = 0, cacheH_ = 0;
    std::vector<Look> cacheLead_;  ///< the output's and the masks' looks when it was drawn
    std::vector<Look> cached_;     ///< the looks of the items in it, in drawing order
    std::vector<char> inCache_;    ///< this frame's items that it shows
    std::vector<const Component*> stillBefore_;  ///< what stood still in the frame before, sorted
    int framesOverStill_ = 0;
    bool partial_ = false;                 ///< see SetPartialRedraw
    std::vector<SDL_Rect> area_;           ///< see DrawnArea
    std::vector<SDL_FRect> drawnBounds_;   ///< where the items of the last frame drawn were
    static constexpr size_t kNew = static_cast<size_t>(-1);
    std::vector<size_t> matched_;          ///< each item's index among the last frame drawn's, or kNew
    bool waitedForArt_ = false;
    std::vector<const Component*> masks_;
    std::vector<const Component*> standIns_;  ///< sprites the last frame drew from another size
    std::vector<std::vector<Particle>> live_;  ///< each particle system's live particles this frame
    struct ScrollCopy {
        Picture picture;
        bool used = false;  ///< drawn this frame; unused copies go at the end of the frame
    };
    std::map<SDL_Texture*, ScrollCopy> scrolled_;  ///< by source texture
    Picture dot_;                               ///< a soft round particle, for systems without a sprite
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    } maskTarget_, spriteTarget_, composed_;
    std::vector<unsigned> maskPixels_, spritePixels_;
    int drawn_ = 0;
    bool leaveOutControls_ = false;
    std::unique_ptr<class SceneArt> sceneArt_;  ///< set by LookAhead
    std::string plannedScene_;                  ///< the scene whose art ahead was last expected
    float plannedPixelsPerUnit_ = 0.f;          ///< and the scale it was expected at
};

}  // namespace pawlour
