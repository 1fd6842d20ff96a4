#pragma once

#include <limits>
#include <numbers>

namespace gado {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadiansPerDegree = kPi / 180;
inline constexpr double kDegreesPerRadian = 180 / kPi;

/// In J/(mol K).
inline constexpr double kGasConstant = 8.314472673045751;

/// The machine precision: a length, value or denominator below it counts as zero.
inline constexpr double kEps = std::numeric_limits<double>::epsilon();

}  // namespace gado
