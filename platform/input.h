// Input: one pointer and the back key, fed through one queue.
//
// What it must do. The window, replays and tests all push events into the same queue; the
// runtime delivers them in the input phase of the frame, in the order they were pushed.
// Positions are world coordinates, or screen pixels converted through the main camera.
// A press goes to the topmost enabled box collider under the pointer: the higher sorting
// order of the object's sprite first, then the later object in the hierarchy. While it is
// held, that object gets one drag step per frame, from the frame after the press on; then
// the release. All three go to every live, enabled component of that object, so a component
// removed during the press (a tool used up by a contact) gets neither drag nor release.
//
// How. The queue is a plain list emptied at each Dispatch. The press looks for its target
// by walking the hierarchy depth first from the roots, keeping the best collider that
// contains the pointer; "later" means later in that walk. A collider contains a point when
// the point, taken into the collider's object space, lies inside its box (so turned and
// scaled objects are hit where they are drawn).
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

    /// Delivers the queued events in order, then the drag step of a press held since an
    /// earlier frame. A press while another is held releases that one first.
    void Dispatch();
    /// Forgets the held press and the queue (the scene unloads).
    void Clear();

    /// The pointer's position in world units, as of the last delivered event.
    [[nodiscard]] Vec2 PointerWorld() const { return pointer_; }
    /// The pointer's position in pixels of the reference view (y down), at depth 0.
    [[nodiscard]] Vec3 PointerScreen() const;
    /// True while a press is held.
    [[nodiscard]] bool Held() const { return held_ != nullptr; }
    /// The object that the held press went to, or nullptr.
    [[nodiscard]] GameObject* HeldObject() const { return held_; }
    /// True in the frame in which the back key was let go (until the next input phase): the
    /// back key acts on release, as Android's back button does.
    [[nodiscard]] bool BackReleased() const { return back_; }

    // The pointer as a switch read frame by frame, wherever it is and whatever it is over:
    // for controls that follow the finger across the whole screen (the spinner's swipes).
    /// True in the frame in which the pointer went down.
    [[nodiscard]] bool PointerWentDown() const { return wentDown_; }
    /// True while the pointer is down, from the frame it went down on.
    [[nodiscard]] bool PointerIsDown() const { return isDown_; }
    /// True in the frame in which the pointer went up.
    [[nodiscard]] bool PointerWentUp() const { return wentUp_; }
    /// The control the held press is on, the UI's selected object: the pressed object when
    /// it carries a SpriteButton or a UIButton, else nullptr.
    [[nodiscard]] GameObject* SelectedControl() const;

    /// The object whose collider a press at `world` would go to, or nullptr.
    [[nodiscard]] static GameObject* TopmostAt(Vec2 world);

    bool cursorVisible = true;        ///< whether the platform's pointer cursor shows
    bool multiTouchEnabled = true;    ///< the multi-touch switch

private:
    void Press(Vec2 world);
    void Release();

    std::vector<InputEvent> queue_;
    Vec2 pointer_{0.f, 0.f};
    GameObject* held_ = nullptr;
    bool pressedThisFrame_ = false;
    bool back_ = false;
    bool wentDown_ = false;
    bool isDown_ = false;
    bool wentUp_ = false;
};

/// The world point at pixel `screen` (x, y; y down) of the reference 1280×720 view, at depth
/// `screen.z`, through the main camera; a scene without a camera uses the default one
/// (centred on the origin, half-height 5 units, 16:9).
[[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen);
/// The pixel of the reference view at which `world` shows (z: the depth, world.z).
[[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world);

}  // namespace pawlour
