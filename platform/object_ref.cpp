/*
 * Stores an object's address together with its serial, and asks the current runtime on each read
 * whether that pair still lives.
 */
#include "platform/object_ref.h"

#include "platform/object.h"
#include "platform/runtime.h"

namespace pawlour {

ObjectRef& ObjectRef::operator=(GameObject* object) {
    object_ = object;
    serial_ = object ? object->Serial() : 0;
    return *this;
}

GameObject* ObjectRef::Get() const {
    if (!object_ || !Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().IsLive(object_, serial_) ? object_ : nullptr;
}

}  // namespace pawlour
