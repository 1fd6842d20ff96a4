/*
 * Multiplies out small powers, also in constant expressions.
 */
#pragma once

namespace gado {

constexpr double Square(double x) { return x * x; }
constexpr double Cube(double x) { return x * x * x; }

}  // namespace gado
