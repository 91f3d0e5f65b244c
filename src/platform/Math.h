// Vector and rotation helpers in the game's world frame: left-handed, y up,
// z forward, x right, angles in degrees. Built on GLM; the Euler convention is
// roll (z) first, then pitch (x), then yaw (y), and read-back lies in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace snow {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

namespace math {

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis`; a positive angle about up turns forward
// toward right.
Quat angleAxis(float degrees, Vec3 axis);

// Orientation from Euler angles in degrees (x pitch, y yaw, z roll).
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }

// Euler angles of an orientation, each component in [0, 360).
Vec3 eulerAngles(Quat q);

// Orientation whose forward axis points along `forward` and whose up axis is
// as close to `up` as possible. A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

// Spherical and normalised-linear blends, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat nlerp(Quat a, Quat b, float t);

// Unclamped-free scalar helpers with t clamped to [0, 1].
float lerp(float a, float b, float t);
float lerpAngle(float a, float b, float t);
// Wraps degrees into [0, 360).
float wrap360(float degrees);
// Unsigned angle between two vectors, 0 to 180 degrees.
float angleBetween(Vec3 a, Vec3 b);

}  // namespace math
}  // namespace snow
