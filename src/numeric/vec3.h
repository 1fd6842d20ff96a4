/*
 * Provides a three-component value type with componentwise arithmetic and the usual products.
 * Operands are passed by value and results returned as new vectors; only the compound assignments
 * and the non-const subscript give access to the original.
 */
#pragma once

#include <cmath>

namespace gado {

/// A point or a direction in space.
struct Vec3 {
  double x = 0, y = 0, z = 0;

  /// The axes 0, 1, 2 are x, y, z.
  constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  // Compares the components exactly, without a tolerance; a NaN component makes a vector unequal
  // even to itself.
  bool operator==(const Vec3&) const = default;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(double factor, Vec3 a) { return {factor * a.x, factor * a.y, factor * a.z}; }
constexpr Vec3 operator/(Vec3 a, double divisor) { return {a.x / divisor, a.y / divisor, a.z / divisor}; }
constexpr Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
constexpr Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }

constexpr double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr Vec3 cross(Vec3 a, Vec3 b) {
  // Right-handed: x cross y is z, and swapping the operands flips the sign.
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }

/// The direction of a vector that is not zero.
inline Vec3 unit(Vec3 a) { return a / length(a); }

}  // namespace gado
