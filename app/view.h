// Where the world shows in a window: the camera's 16:9 picture, letterboxed.
//
// The picture keeps its shape in any window: it is the largest rectangle of the camera's
// aspect that fits, centred, with black bars filling the rest. Drawing maps world points
// to window pixels through it, and the pointer maps window pixels back to world points
// through the same numbers, so a press lands on what is drawn under it at any window size.
#pragma once

#include "platform/math.h"

namespace pawlour {

class Runtime;

/// A rectangle of window pixels (y down).
struct PixelRect {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

/// What the camera sees: the world point at the picture's centre and half its height.
struct CameraView {
    Vec2 centre{0.f, 0.f};     ///< world units
    float halfHeight = 5.f;    ///< world units
    float aspect = 16.f / 9.f; ///< width over height

    /// The main camera of `rt` ("MainCamera", else the first camera), or the default view
    /// (centre 0, 0; half-height 5; 16:9) when the scene has none.
    [[nodiscard]] static CameraView Of(const Runtime& rt);
};

/// The largest rectangle of `aspect` that fits a `width`×`height` window, centred.
[[nodiscard]] PixelRect Letterbox(float width, float height, float aspect = 16.f / 9.f);

/// Maps between world units and the pixels of one window.
class ScreenMap {
public:
    /// The mapping of `view` letterboxed into a `width`×`height` window.
    ScreenMap(const CameraView& view, float width, float height);

    /// The window pixel showing world point `world`.
    [[nodiscard]] Vec2 ToPixel(Vec2 world) const;
    /// The world point shown at window pixel `pixel` (also outside the picture, in the bars).
    [[nodiscard]] Vec2 ToWorld(Vec2 pixel) const;
    /// Window pixels per world unit.
    [[nodiscard]] float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// The letterboxed picture.
    [[nodiscard]] const PixelRect& Picture() const { return picture_; }

private:
    CameraView view_;
    PixelRect picture_;
    float pixelsPerUnit_;
};

}  // namespace pawlour
