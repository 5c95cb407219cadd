#pragma once
// Vector maths for the whole game (GLM).
//
// Conventions, fixed once: the world is right-handed with Y up. An object's forward is its
// local +Z axis and its up is +Y. Euler angles are in degrees and apply roll about Z first,
// then pitch about X, then yaw about Y (rotation = Ry * Rx * Rz), so scene data can give a
// heading as a plain yaw. Angles read back lie in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;  // r, g, b, a in [0, 1]
using Mat4 = glm::mat4;

Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);
// Rotation whose forward (+Z) points along `forward` with `up` as the up hint. A zero or
// up-parallel direction keeps a sensible result rather than NaN.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Spherical interpolation by t in [0, 1], shortest way round.
Quat slerp(const Quat& a, const Quat& b, float t);
// Nearest integer, halves to the even neighbour (the way the game rounds every readout).
int roundHalfEven(double v);
// A number as a player reads it: the shortest text that reads back as the same value, without
// an exponent between 1e-6 and 1e21: 500 -> "500", 12.5 -> "12.5", 12345678 -> "12345678".
// The float form is shortest for the float (0.1f -> "0.1").
std::string formatGeneral(double v);
std::string formatGeneral(float v);
inline std::string formatGeneral(int v) { return std::to_string(v); }

}  // namespace engine
