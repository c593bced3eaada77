// Assets: sprites (SVG files under data/art), audio clips (data/sounds) and materials.
// Each is loaded once and shared by name. The runtime needs only names and sizes; decoding
// pictures and sound is the presenter's business, behind its own interfaces.
#pragma once

#include <string>

#include "platform/math.h"

namespace pawlour {

/// A picture. Its size in world units comes from the SVG (100 px per unit).
struct Sprite {
    std::string name;     ///< file name without folder and extension
    std::string path;     ///< file to decode
    Vec2 size{1.f, 1.f};  ///< width and height in world units
    Vec2 pivot{0.5f, 0.5f};  ///< the point at the object's origin, in [0, 1] of the size, from bottom left
};

/// A sound.
struct AudioClip {
    std::string name;     ///< file name without folder and extension
    std::string path;     ///< file to decode
    float length = 1.f;   ///< seconds
};

/// A material shared by every sprite display that names it; its texture offset scrolls
/// every one of them at once.
struct Material {
    std::string name;
    Vec2 mainTexOffset{0.f, 0.f};  ///< offset of the texture "_MainTex", in texture widths
};

}  // namespace pawlour
