// The photo of the finished pet: once an activity's next button has slid in, a camera button
// pops up beside it. Pressing it keeps a photo of the pet in its scene (the picture without
// its buttons, see platform/photo.h), with a white flash over the screen and the shutter's
// click. Every press takes one more photo; a photo that cannot be kept changes nothing for
// the child.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace pawlour {

/// The camera button's behaviour, on the object "camerabtn".
class PhotoButton : public Component {
    PAWLOUR_COMPONENT(PhotoButton)
public:
    /// Takes the photo, named after the running scene, then flashes and clicks.
    void OnClickPhoto();
};

/// Where the camera button stands, from the next button's place: to its right or its left.
inline constexpr Vec2 kCameraRightOfNext{1.9f, 0.f};
inline constexpr Vec2 kCameraLeftOfNext{-1.9f, 0.f};

/// Shows the camera button `offset` away from `nextButton` (once: a scene that slides its
/// next button in again keeps the one it has).
void OfferPhoto(const GameObject& nextButton, Vec2 offset);

}  // namespace pawlour
