#include "app/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "app/output_file.h"
#include "app/painter.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {
// Frame times and --at values meet within a millisecond (see the replay clock).
constexpr double kTimeSlack = 0.001;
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

void OffscreenCanvas::Draw(const Runtime& rt) {
    if (!painter_) return;
    painter_->Draw(rt, surface_->w, surface_->h);
    SDL_RenderPresent(renderer_);  // the software renderer writes queued drawing out here
}

bool OffscreenCanvas::SavePng(const std::string& path, std::string& error) const {
    if (!surface_) {
        error = error_;
        return false;
    }
    // Encoded into a temporary file beside the target, renamed when whole: a full disk gives
    // an error line, never a PNG without its end.
    OutputFile out;
    if (!out.Open(path, error)) return false;
    SDL_RWops* stream = SDL_RWFromFP(out.Stream(), SDL_FALSE);
    if (!stream) {
        error = path + ": cannot be written (" + SDL_GetError() + ")";
        return false;
    }
    const bool encoded = IMG_SavePNG_RW(surface_, stream, 0) == 0;
    SDL_RWclose(stream);  // leaves the file open: it belongs to `out`
    if (!encoded) {
        std::string written;
        if (!out.Flush(written)) {
            error = written;  // the disk's reason says more than the encoder's
        } else {
            error = path + ": cannot be written (" + IMG_GetError() + ")";
        }
        return false;
    }
    return out.Commit(error);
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
        if (!canvas_->SavePng(shots_[next_].file, error)) return false;
        ++next_;
    }
    return true;
}

}  // namespace pawlour
