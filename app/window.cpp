#include "app/window.h"

#include <SDL2/SDL_image.h>
#include "platform/application.h"

#include <algorithm>
#include <vector>

#include "app/painter.h"
#include "platform/runtime.h"

namespace pawlour {

// ---- Pointer -----------------------------------------------------------------------------

std::optional<InputEvent> PointerTranslator::Pointer(InputEvent::Kind kind, Vec2 pixel, Vec2 windowSize,
                                                     const CameraView& view) {
    const ScreenMap map(view, windowSize.x, windowSize.y);
    const PixelRect& pic = map.Picture();
    if (kind == InputEvent::Kind::Down && !pic.Contains(pixel)) return std::nullopt;
    pixel.x = std::clamp(pixel.x, pic.x, pic.x + pic.w);
    pixel.y = std::clamp(pixel.y, pic.y, pic.y + pic.h);
    lastWorld_ = map.ToWorld(pixel);
    return InputEvent{kind, lastWorld_};
}

std::optional<InputEvent> PointerTranslator::Translate(const SDL_Event& e, Vec2 windowSize, const CameraView& view) {
    using Kind = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || Held()) return std::nullopt;
            if (auto ev = Pointer(Kind::Down, {float(e.button.x), float(e.button.y)}, windowSize, view)) {
                mouseHeld_ = true;
                return ev;
            }
            return std::nullopt;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return std::nullopt;
            return Pointer(Kind::Move, {float(e.motion.x), float(e.motion.y)}, windowSize, view);
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) return std::nullopt;
            mouseHeld_ = false;
            return Pointer(Kind::Up, {float(e.button.x), float(e.button.y)}, windowSize, view);
        case SDL_FINGERDOWN:
            if (Held()) return std::nullopt;  // one pointer: later fingers are ignored
            if (auto ev = Pointer(Kind::Down, {e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y}, windowSize, view)) {
                fingerHeld_ = true;
                finger_ = e.tfinger.fingerId;
                return ev;
            }
            return std::nullopt;
        case SDL_FINGERMOTION:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) return std::nullopt;
            return Pointer(Kind::Move, {e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y}, windowSize, view);
        case SDL_FINGERUP:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) return std::nullopt;
            fingerHeld_ = false;
            return Pointer(Kind::Up, {e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y}, windowSize, view);
        case SDL_APP_WILLENTERBACKGROUND:
            Application::inBackground = true;
            return std::nullopt;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::inBackground = false;
            return std::nullopt;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                Application::inBackground = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                Application::inBackground = false;
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST || !Held()) return std::nullopt;
            mouseHeld_ = fingerHeld_ = false;
            return InputEvent{Kind::Up, lastWorld_};
        case SDL_KEYUP:
            // The back key acts when it is let go, as Android's back button does.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                return InputEvent{Kind::Back, {0.f, 0.f}};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// ---- Window ------------------------------------------------------------------------------

std::unique_ptr<Window> Window::Open(std::string& error) {
    std::unique_ptr<Window> w(new Window());
    // Scaled sprites and particles look smooth rather than blocky where the renderer can.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    w->window_ = SDL_CreateWindow("Pawlour", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    // SDL's software renderer draws into the window's surface. On X11 SDL would back that
    // surface with a texture of a hardware renderer and send all of it every frame; the X
    // server's own shared picture takes just the rectangles that changed. (Only the software
    // renderer uses the window's surface; an environment setting still wins.)
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && SDL_strcmp(video, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    w->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    w->painter_ = std::make_unique<Painter>(w->renderer_);
    return w;
}

void Window::SetIcon(const std::string& file) {
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

Window::~Window() {
    painter_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::HandleEvents(const Runtime& rt, const std::function<void(const InputEvent&)>& push) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) NoteWindowEvent(e.window.event);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            continue;
        }
        // Pointer positions come in window points, which is also what the window size is in.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (auto ev = pointer_.Translate(e, {float(w), float(h)}, CameraView::Of(rt))) push(*ev);
    }
    return open;
}

// A window uncovered or resized must be drawn again even when the game shows the same.
void Window::NoteWindowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; painter_->Invalidate(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; painter_->Invalidate(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED: painter_->Invalidate(); break;
        default: break;
    }
}

bool Window::Present(Runtime& rt) {
    const Input& input = rt.InputQueue();
    const int wanted = input.cursorVisible ? SDL_ENABLE : SDL_DISABLE;
    if (wanted != cursorShown_) {
        SDL_ShowCursor(wanted);
        cursorShown_ = wanted;
    }
    // Drawing uses output pixels, which on a high-density screen are more than window points.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!painter_->DrawIfChanged(rt, w, h)) return false;
    if (software_) {
        // The software renderer draws straight into the window's surface, and presenting it
        // is sending that surface to the screen: only the rectangles drawn again need to go.
        SDL_RenderFlush(renderer_);
        const std::vector<SDL_Rect>& area = painter_->DrawnArea();
        if (SDL_UpdateWindowSurfaceRects(window_, area.data(), static_cast<int>(area.size())) == 0) return true;
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace pawlour
