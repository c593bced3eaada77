#include "common/sound_sets.h"

#include "platform/components.h"
#include "platform/runtime.h"

namespace pawlour {

void PlayFromSet(std::string_view prefix, int count) {
    // The draw's upper bound is exclusive: 1 to count + 1 gives 1 … count.
    PlaySound(std::string(prefix) + std::to_string(RandomRange(1, count + 1)));
}

}  // namespace pawlour
