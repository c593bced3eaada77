#include "app/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/components.h"

namespace pawlour {
namespace {

std::uint64_t Mix(std::uint64_t x) {
    // splitmix64's finaliser: neighbouring inputs give unrelated outputs.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

float Unit(std::uint64_t& state) {
    state = Mix(state);
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
}

std::uint64_t SeedOf(const ParticleSystem& ps) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a of the name
    for (unsigned char c : ps.Object().Name()) h = (h ^ c) * 1099511628211ull;
    return Mix(h ^ static_cast<std::uint64_t>(std::llround(ps.PlayedAt() * 1000.0)));
}

Color Lerp(const Color& a, const Color& b, float u) {
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

struct Emitter {
    const ParticleSystem& ps;
    std::uint64_t seed;
    Vec2 origin;
    float baseAngle;  ///< degrees: the system's direction turned with its object

    void Add(long long index, double bornAt, double now, std::vector<Particle>& out) const {
        const float age = static_cast<float>(now - bornAt);
        if (age < 0.f || age >= ps.lifetime) return;
        std::uint64_t state = seed ^ Mix(static_cast<std::uint64_t>(index));
        const float angle = glm::radians(baseAngle + (Unit(state) - 0.5f) * ps.spread);
        const Vec2 start = origin + Vec2((Unit(state) - 0.5f) * ps.shapeSize.x, (Unit(state) - 0.5f) * ps.shapeSize.y);
        const Vec2 velocity = Vec2(std::cos(angle), std::sin(angle)) * ps.speed;
        const float u = age / ps.lifetime;
        out.push_back({start + velocity * age + Vec2(0.f, -0.5f * ps.gravity * age * age),
                       ps.startSize + (ps.endSize - ps.startSize) * u, Lerp(ps.startColor, ps.endColor, u)});
    }
};

}  // namespace

void LiveParticles(const ParticleSystem& ps, double now, std::vector<Particle>& out) {
    out.clear();
    const double start = ps.PlayedAt();
    if (start < 0.0 || !(ps.lifetime > 0.f) || now < start) return;
    const Mat4& m = ps.Object().LocalToWorld();
    const Emitter emitter{ps, SeedOf(ps), Vec2(m[3]), ps.direction + glm::degrees(std::atan2(m[0][1], m[0][0]))};

    for (int k = 0; k < std::min(ps.burst, kMaxParticlesPerSystem); ++k) emitter.Add(-1 - k, start, now, out);

    // Emission runs from Play until Stop, or for one cycle when not looping.
    double end = ps.StoppedAt() >= 0.0 ? ps.StoppedAt() : std::numeric_limits<double>::infinity();
    if (!ps.looping) end = std::min(end, start + ps.duration);
    if (!(ps.rate > 0.f)) return;
    // Particle i is born at start + i / rate, when that is not after now and before the end.
    long long last = static_cast<long long>(std::floor((now - start) * ps.rate));
    if (end < now) last = std::min(last, static_cast<long long>(std::ceil((end - start) * ps.rate)) - 1);
    // Only particles born within the last lifetime can still be alive.
    long long first = static_cast<long long>(std::ceil((now - ps.lifetime - start) * ps.rate));
    first = std::max({first, 0ll, last - kMaxParticlesPerSystem + 1});
    for (long long i = first; i <= last; ++i) emitter.Add(i, start + static_cast<double>(i) / ps.rate, now, out);
}

}  // namespace pawlour
