// Screenshots: frames drawn offscreen by SDL's software renderer and written as PNG files.
//
// The canvas is a 1280×720 surface with a software renderer on it, so it needs no display,
// no window and no video driver, and draws the same pixels on every machine. A run asks
// for its screenshots by time; each is taken from the first frame whose time reaches it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/png_writer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace pawlour {

class Painter;
class Runtime;

/// A surface with a software renderer and a painter on it.
class OffscreenCanvas {
public:
    /// A `width`×`height` canvas; check Ok().
    explicit OffscreenCanvas(int width = 1280, int height = 720);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    /// True when the surface and its renderer were made; otherwise Error() says why.
    [[nodiscard]] bool Ok() const { return painter_ != nullptr; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    /// Draws the frame of `rt` onto the surface. Returns false when the painter drew nothing
    /// (a live picture whose art is not made yet, Painter::LookAhead): the surface keeps the
    /// frame before.
    bool Draw(const Runtime& rt);
    /// Draws the frame of `rt` as a window does: only when it looks different from the last
    /// one drawn (Painter::DrawIfChanged). Returns true when it drew.
    bool DrawIfChanged(const Runtime& rt);
    /// Hands the surface to `writes` to be written to `path` as PNG: the pixels are copied
    /// and the file opened here, the encoding goes on beside the game. False with a one-line
    /// `error` when it cannot start; a failure after that comes from `writes`.
    bool SavePng(const std::string& path, PngWriteQueue& writes, std::string& error) const;
    /// The pixels (ARGB8888), for tests and benchmarks.
    [[nodiscard]] SDL_Surface* Surface() const { return surface_; }
    [[nodiscard]] Painter& GetPainter() const { return *painter_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::string error_;
};

/// The screenshots a run was asked for, taken as their times come.
class ScreenshotPlan {
public:
    explicit ScreenshotPlan(std::vector<Screenshot> shots);
    ~ScreenshotPlan();

    /// True while some screenshot is not taken yet.
    [[nodiscard]] bool Pending() const { return next_ < shots_.size(); }
    /// Takes every screenshot due at `time` (the time of the frame just run) from `rt`.
    /// Returns false with a one-line `error` when the canvas cannot be made or a file not
    /// written (a file written beside the game says so at a later frame, or at Finish).
    bool TakeDue(const Runtime& rt, double time, std::string& error);
    /// Waits until every screenshot taken is written; false with the first `error`.
    bool Finish(std::string& error);

private:
    std::vector<Screenshot> shots_;  ///< sorted by time, ties in the order given
    size_t next_ = 0;
    std::unique_ptr<OffscreenCanvas> canvas_;  ///< made at the first screenshot
    PngWriteQueue writes_;
};

}  // namespace pawlour
