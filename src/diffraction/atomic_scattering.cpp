/*
 * Interpolates one element's table by collapsing each voltage grid to a spline over s, which is
 * then evaluated at the wanted points; the incoherent function, tabulated over s alone, needs only
 * the second step.
 */
#include "diffraction/atomic_scattering.h"

#include <algorithm>

#include "diffraction/scattering_table.h"
#include "numeric/spline.h"

namespace gado {
namespace {

CubicSpline AtVoltage(const IatElement::Grid& grid, double U) {
  Matrix values(0, kIatRowCount - 1, 0, kIatVoltageCount - 1);
  for (int row = 0; row < kIatRowCount; ++row) std::ranges::copy(grid[row], values.row(row).begin());
  return spline2d_along(spline_prepare_rows(even_points(0, kIatRowStep, kIatRowCount), kIatVoltages, values),
                        U);
}

}  // namespace

AtomicScattering InterpolateScattering(int Z, double U, Values s) {
  const IatElement& element = IatTable(Z);
  const std::vector<double> S(element.S.begin(), element.S.end());
  return {spline_values(AtVoltage(element.Amp, U), s), spline_values(AtVoltage(element.Phase, U), s),
          spline_values(spline_prepare(even_points(0, kIatIncoherentStep, kIatIncoherentCount), S), s)};
}

// The first amplitude answers for the whole grid.
bool HasElasticData(int Z) { return IatTable(Z).Amp[0][0] != 0; }

// The last value is tested, since S vanishes at s = 0 for a real element too.
bool HasIncoherentData(int Z) { return IatTable(Z).S.back() != 0; }

}  // namespace gado
