#include "platform/tween.h"

namespace pawlour {

void TweenEngine::Advance(float) {}
void TweenEngine::RemoveObject(const GameObject&) {}
void TweenEngine::Clear() {}

}  // namespace pawlour
