/*
 * Converts between Euler angles in degrees and quaternions, with both directions sharing one
 * rotation order.
 */
#include "platform/math.h"

#include <cmath>

namespace pawlour {

Quat QuatFromEuler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.f);
    if (w < 0.f) w += 360.f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    if (w >= 360.f) w -= 360.f;
    return w;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of QuatFromEuler's y * x * z order.
    const Mat4 m = glm::mat4_cast(q);
    // Rounding can push the sine past 1, where asin gives NaN.
    const float sx = glm::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90° y and z turn about the same axis, so y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace pawlour
