// The shared random generator. One seedable stream for the whole game, so that a seed and
// the same input replay the same game.
#pragma once

#include <cstdint>
#include <random>

namespace pawlour {

class Random {
public:
    /// The seed the stream starts from until Seed is called: the one every demo plays with.
    static constexpr std::uint64_t kDefaultSeed = 5489u;

    /// Starts the stream from `seed`.
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    /// An integer in [lo, hi): the upper bound is never drawn. Returns lo when hi <= lo.
    [[nodiscard]] int Range(int lo, int hi);

    /// A float in [lo, hi]: both ends can be drawn.
    [[nodiscard]] float Range(float lo, float hi);

private:
    std::mt19937_64 engine_{kDefaultSeed};  ///< the stream
};

}  // namespace pawlour
