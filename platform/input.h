// Input: one pointer and the back key, fed through one queue.
#pragma once

namespace pawlour {

class Input {
public:
    /// Delivers the queued events to the objects under the pointer.
    void Dispatch();
    /// Forgets the held press (the scene unloads).
    void Clear();
};

}  // namespace pawlour
