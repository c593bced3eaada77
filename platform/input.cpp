#include "platform/input.h"

namespace pawlour {

void Input::Dispatch() {}
void Input::Clear() {}

}  // namespace pawlour
