/*
 * Lays out a logarithmic grid of radii and integrates over it. As dr = r d(ln r), integrands gain
 * a factor r and the steps are equal. The integrating functions need one value for each radius of
 * the grid, and UnfeltCharge is built from two calls of IntegralsBeyond.
 */
#include "scattering/radial_grid.h"

#include <cmath>

#include "base/count.h"

namespace gado {
namespace {

constexpr double kStep = 0.01;
constexpr double kFirstRadius = 1e-5;  // of the K shell's radius, 1 / Z
constexpr double kLastRadius = 70;     // bohr

}  // namespace

RadialGrid MakeRadialGrid(int Z) {
  // Each radius is taken straight from the first, so rounding errors don't pile up. Z = 1 gives
  // 1578 points.
  RadialGrid grid{kStep, {kFirstRadius / Z}};
  while (grid.r.back() < kLastRadius) grid.r.push_back(grid.r.front() * std::exp(Count(grid.r) * kStep));
  return grid;
}

double Overlap(const RadialGrid& grid, Values a, Values b) {
  double sum = 0;
  for (int i = 0; i < Count(grid.r); ++i) sum += a[i] * b[i] * grid.r[i];
  return sum * grid.step;
}

std::vector<double> IntegralsBeyond(const RadialGrid& grid, Values f) {
  const int count = Count(grid.r);
  // Zeros beyond both ends let the four-point formula run over the outermost steps.
  const auto at = [&](int i) { return i >= 0 && i < count ? f[i] * grid.r[i] : 0.0; };
  std::vector<double> integrals(count);
  // Over each step, the integral of the cubic through the four nearest points.
  for (int i = count - 2; i >= 0; --i) {
    integrals[i] = integrals[i + 1] + grid.step / 24 * (13 * (at(i) + at(i + 1)) - at(i - 1) - at(i + 2));
  }
  return integrals;
}

std::vector<double> UnfeltCharge(const RadialGrid& grid, Values density) {
  std::vector<double> overRadius(density.begin(), density.end());
  for (int i = 0; i < Count(grid.r); ++i) overRadius[i] /= grid.r[i];
  const std::vector<double> outerPotential = IntegralsBeyond(grid, overRadius);

  std::vector<double> charge = IntegralsBeyond(grid, density);
  // This leaves the integral of density (1 - r / r') over the radii r' beyond r.
  for (int i = 0; i < Count(grid.r); ++i) charge[i] -= grid.r[i] * outerPotential[i];
  return charge;
}

}  // namespace gado
