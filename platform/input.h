// Input: one pointer and the back key, fed through one queue.
//
// The window, replays and tests all push events into the same queue; the runtime delivers
// them in the input phase of the frame. Positions are world coordinates, or screen pixels
// converted through the main camera. A press goes to the topmost enabled box collider
// under the pointer (the higher sorting order of the object's sprite first, then the later
// object in the hierarchy); while it is held, that object gets one drag step per frame;
// then the release. All three go to every component of that object.
#pragma once

#include <vector>

#include "platform/math.h"

namespace pawlour {

class GameObject;

struct InputEvent {
    enum class Kind { Down, Move, Up, Back } kind = Kind::Down;
    Vec2 world{0.f, 0.f};  ///< pointer position in world units (not used by Back)
};

class Input {
public:
    /// The reference view the game's screen points are measured in (the camera's 16:9).
    static constexpr float kViewWidth = 1280.f;
    static constexpr float kViewHeight = 720.f;

    /// Queues an event for the next input phase.
    void Push(InputEvent e) { queue_.push_back(e); }
    /// Queues a pointer event given in pixels of a `viewWidth`×`viewHeight` view of the
    /// camera's 16:9 picture (y down); it is converted to world units at once.
    void PushScreen(InputEvent::Kind kind, Vec2 pixel, Vec2 viewSize);

    /// Delivers the queued events, then the drag step of a held press.
    void Dispatch();
    /// Forgets the held press and the queue (the scene unloads).
    void Clear();

    /// The pointer's position in world units.
    [[nodiscard]] Vec2 PointerWorld() const { return pointer_; }
    /// The pointer's position in pixels of the reference view (y down), at depth 0.
    [[nodiscard]] Vec3 PointerScreen() const;
    /// True while a press is held.
    [[nodiscard]] bool Held() const { return held_ != nullptr; }
    /// The object that the held press went to, or nullptr.
    [[nodiscard]] GameObject* HeldObject() const { return held_; }
    /// True in the frame in which the back key was pressed (until the next input phase).
    [[nodiscard]] bool BackPressed() const { return back_; }

    bool cursorVisible = true;        ///< whether the platform's pointer cursor shows
    bool multiTouchEnabled = true;    ///< the multi-touch switch

private:
    std::vector<InputEvent> queue_;
    Vec2 pointer_{0.f, 0.f};
    GameObject* held_ = nullptr;
    bool back_ = false;
};

}  // namespace pawlour
