#include "platform/random.h"

namespace pawlour {

// The draws map the raw 64-bit stream themselves instead of using the standard
// distributions, whose results differ between standard libraries: a seed must replay the
// same game everywhere.
int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(engine_() % span));
}

float Random::Range(float lo, float hi) {
    // 24 bits give every float step of [0, 1]; dividing by 2^24 - 1 makes 1 reachable.
    const std::uint64_t bits = engine_() >> 40;
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return lo + (hi - lo) * unit;
}

}  // namespace pawlour
