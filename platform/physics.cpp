#include "platform/physics.h"

namespace pawlour {

void Physics::Step(float) {}
void Physics::Clear() {}

}  // namespace pawlour
