// `scenefinish`: the completion sequence without its celebration particles and its swing.
// The button slides in and the two completion sounds play; `nexteffect`, the slide's
// callback, and `next`, the button's operation, do nothing.
#pragma once

#include "platform/object.h"

namespace pawlour {

class scenefinish : public Component {
    PAWLOUR_COMPONENT(scenefinish)
public:
    /// Slides "next" to (8.91, -1.14) and plays "task5" and "task4".
    void endscene();
    /// The end of the slide: does nothing, so the button never swings.
    void nexteffect();
    /// The button's press: does nothing.
    void next();
};

}  // namespace pawlour
