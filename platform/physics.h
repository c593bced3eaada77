// Physics: trigger contacts between box colliders, and 2D rigid bodies.
#pragma once

namespace pawlour {

class GameObject;

class Physics {
public:
    /// One fixed step of `dt` scaled seconds: bodies follow their objects, contacts are found
    /// and delivered (enter, stay).
    void Step(float dt);
    /// Forgets everything (the scene unloads).
    void Clear();
};

}  // namespace pawlour
