// A reference to a scene object that knows when the object is gone.
//
// Static fields of the game keep pointing at objects after their scene is replaced (the
// callback object of a rewarded video, for one). An ObjectRef reads as empty once its object
// is removed, and after the memory is freed, even when a new object is made at the same
// address: it compares the object's serial, not only its address.
#pragma once

#include <cstdint>

namespace pawlour {

class GameObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object) { *this = object; }  // NOLINT: set like a plain pointer
    ObjectRef& operator=(GameObject* object);

    /// The object while it lives in the running game and is not removed; nullptr otherwise.
    [[nodiscard]] GameObject* Get() const;
    /// True while Get() is not nullptr.
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }

private:
    GameObject* object_ = nullptr;  ///< may point at freed memory: only compared
    std::uint64_t serial_ = 0;      ///< the object's serial when it was set
};

}  // namespace pawlour
