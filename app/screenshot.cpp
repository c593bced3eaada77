#include "app/screenshot.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "app/painter.h"
#include "app/png_writer.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {
// Frame times and --at values meet within a millisecond (see the replay clock).
constexpr double kTimeSlack = 0.001;

// False with the first of `errors` in `error`, true when there is none.
bool FirstError(const std::vector<std::string>& errors, std::string& error) {
    if (errors.empty()) return true;
    error = errors.front();
    return false;
}
}  // namespace

OffscreenCanvas::OffscreenCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("no offscreen surface: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    painter_ = std::make_unique<Painter>(renderer_);
}

OffscreenCanvas::~OffscreenCanvas() {
    painter_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::Draw(const Runtime& rt) {
    if (!painter_ || !painter_->Draw(rt, surface_->w, surface_->h)) return false;
    SDL_RenderPresent(renderer_);  // the software renderer writes queued drawing out here
    return true;
}

bool OffscreenCanvas::DrawIfChanged(const Runtime& rt) {
    if (!painter_ || !painter_->DrawIfChanged(rt, surface_->w, surface_->h)) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

bool OffscreenCanvas::SavePng(const std::string& path, PngWriteQueue& writes, std::string& error) const {
    if (!surface_) {
        error = error_;
        return false;
    }
    // Written to a temporary file beside the target and renamed when whole: a full disk
    // gives an error line, never a PNG without its end.
    return writes.Write(path, *surface_, error);
}

ScreenshotPlan::ScreenshotPlan(std::vector<Screenshot> shots) : shots_(std::move(shots)) {
    std::stable_sort(shots_.begin(), shots_.end(), [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
}

ScreenshotPlan::~ScreenshotPlan() = default;

bool ScreenshotPlan::TakeDue(const Runtime& rt, double time, std::string& error) {
    bool drawn = false;
    while (next_ < shots_.size() && shots_[next_].at <= time + kTimeSlack) {
        if (!canvas_) canvas_ = std::make_unique<OffscreenCanvas>();
        if (!canvas_->Ok()) {
            error = canvas_->Error();
            return false;
        }
        // Two screenshots of one frame draw it once.
        if (!drawn) canvas_->Draw(rt);
        drawn = true;
        if (!canvas_->SavePng(shots_[next_].file, writes_, error)) return false;
        ++next_;
    }
    // The pictures are copied out: after the last one the canvas and its art go at once,
    // while the files are still being encoded, instead of after them.
    if (!Pending()) canvas_.reset();
    return FirstError(writes_.TakeErrors(), error);
}

bool ScreenshotPlan::Finish(std::string& error) {
    writes_.Wait();
    return FirstError(writes_.TakeErrors(), error);
}

}  // namespace pawlour
