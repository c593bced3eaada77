// The particles of a particle system at a moment of game time, for drawing.
//
// Particles are only pictures: nothing in the game reads them. So instead of stepping a
// simulation every frame, each particle is worked out from the system's settings and its
// play and stop times: particle i of a play is born at PlayedAt + i / rate (plus the burst,
// all born at PlayedAt), lives `lifetime` seconds, starts at a random point of the emission
// box with a random direction within the spread, moves at `speed` and falls with `gravity`;
// its size and colour go from the start to the end values over its life. "Random" is a hash
// of the object's name, the play time and the particle's number, so the same game draws the
// same particles in a window and in a headless screenshot, and a frame can be drawn at any
// time without drawing the ones before it. Particles move with their emitter (they live in
// its space), which is how the game's pours and sprays look anyway.
#pragma once

#include <vector>

#include "platform/math.h"

namespace pawlour {

class ParticleSystem;

/// One particle to draw.
struct Particle {
    Vec2 position;  ///< world units
    float size;     ///< world units, width and height
    Color color;    ///< tint and alpha
};

/// At most this many particles of one system are drawn, whatever its rate: a typo in scene
/// data must not stall the frame.
inline constexpr int kMaxParticlesPerSystem = 2000;

/// Replaces `out` with the particles of `system` alive at game time `now`, oldest first.
void LiveParticles(const ParticleSystem& system, double now, std::vector<Particle>& out);

}  // namespace pawlour
