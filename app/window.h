// The game in a window: SDL2 window, drawing, sound, pointer and keys, at 60 frames a second.
//
// The window opens at 1280×720 and can be resized; F11 toggles full screen. It draws with a
// hardware renderer where there is one and with SDL's software renderer otherwise; with
// the software one a frame draws and sends to the screen only the part that changed. The
// picture is the camera's 16:9 view letterboxed into the window (app/view.h).
//
// Input. The left mouse button and the first finger down are the one pointer. A press is
// taken only on the picture (not on the black bars); while it is held, moves and the
// release are brought to the nearest point of the picture, so a tool dragged off the
// picture stays reachable. Moves without a press are not the game's business and are not
// passed on. When the window loses the focus during a press (another window comes up), the
// press is released where the pointer was, so a tool never stays stuck to a pointer that
// is gone. Touch screens also send the mouse events SDL makes up from touches; those are
// dropped so a tap is not a double tap. Escape and the Android back button are the back key.
// The cursor shows or hides as the runtime's cursor flag says.
//
// Time. The runtime advances in the same fixed 1/60 s frames as a headless run, as many as
// real time asks for (at most a few per drawn frame, so a slow machine slows down instead
// of stalling). Events are pushed into the input queue with the time of the frame that
// takes them, so a game recorded here replays frame for frame headless.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/view.h"
#include "platform/input.h"

namespace pawlour {

class Painter;
class Runtime;

/// Turns window events into the game's pointer and key events.
class PointerTranslator {
public:
    /// The game event for `e` in a window of `windowSize` pixels showing `view`, or nothing
    /// when the game does not hear of it.
    [[nodiscard]] std::optional<InputEvent> Translate(const SDL_Event& e, Vec2 windowSize, const CameraView& view);
    /// True while a press is held.
    [[nodiscard]] bool Held() const { return mouseHeld_ || fingerHeld_; }

private:
    std::optional<InputEvent> Pointer(InputEvent::Kind kind, Vec2 pixel, Vec2 windowSize, const CameraView& view);
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    Vec2 lastWorld_{0.f, 0.f};  ///< where the last pointer event was, world units
    SDL_FingerID finger_ = 0;  ///< the finger that holds the press
};

/// An open window with its renderer and painter.
class Window {
public:
    /// Opens the window (SDL's video must be initialised). Returns nullptr with a one-line
    /// `error` when it cannot.
    [[nodiscard]] static std::unique_ptr<Window> Open(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending window event: pointer and keys go to `push` (in the order
    /// they came), F11 toggles full screen. Returns false when the window was closed.
    bool HandleEvents(const Runtime& rt, const std::function<void(const InputEvent&)>& push);
    /// Draws the frame of `rt`, shows or hides the cursor as it asks, and presents. A frame
    /// that looks as the one shown does, or whose art is still being made, is neither drawn
    /// nor presented: the picture shown stays. Returns true when it presented.
    bool Present(Runtime& rt);
    /// True while the window is minimised or has given the focus away after having had it:
    /// the game then rests, as a phone app does in the background.
    [[nodiscard]] bool Resting() const { return minimised_ || focusLost_; }
    [[nodiscard]] Painter& GetPainter() { return *painter_; }
    /// Gives the window the game's icon, the PNG `file` (the data folder's icon.png), as the
    /// desktop shows it in the task bar. A picture that cannot be read leaves SDL's default.
    void SetIcon(const std::string& file);
    /// True when the renderer is SDL's software one.
    [[nodiscard]] bool SoftwareRenderer() const { return software_; }
    [[nodiscard]] SDL_Window* Handle() const { return window_; }

private:
    Window() = default;
    void NoteWindowEvent(Uint8 event);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    bool minimised_ = false;
    bool focusLost_ = false;  ///< set only by a focus loss, so a window never focused runs on
    PointerTranslator pointer_;
    bool software_ = false;
    int cursorShown_ = -1;  ///< last SDL_ShowCursor state set; -1 before the first frame
};

}  // namespace pawlour
