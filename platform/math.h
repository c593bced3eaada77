// Vectors, colours and rotations shared by the runtime and the game.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pawlour {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Mat4 = glm::mat4;
using Quat = glm::quat;

/// A colour with red, green, blue and alpha as 32-bit floats. Alpha is never clamped:
/// progress layers step it past 0 and 1 on purpose.
struct Color {
    float r = 1.f;  ///< red, 0 to 1
    float g = 1.f;  ///< green, 0 to 1
    float b = 1.f;  ///< blue, 0 to 1
    float a = 1.f;  ///< alpha; any value, 1 is opaque
    bool operator==(const Color&) const = default;
};

/// White with the given alpha: how progress layers set their colour.
[[nodiscard]] inline Color White(float alpha) { return {1.f, 1.f, 1.f, alpha}; }

/// Rotation from Euler angles in degrees, applied z, then x, then y (the engine order).
[[nodiscard]] Quat QuatFromEuler(Vec3 degrees);

/// Euler angles in degrees of a rotation, each in the range [0, 360).
[[nodiscard]] Vec3 EulerFromQuat(const Quat& q);

/// An angle in degrees brought into the range [0, 360).
[[nodiscard]] float WrapDegrees(float degrees);

}  // namespace pawlour
