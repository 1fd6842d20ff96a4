#pragma once

#include <cmath>

namespace gado {

/// In percent, from the weighted sums of the squares of the residuals and of the data. Data that are all 0
/// are fitted perfectly or infinitely badly.
inline double RFactor(double residualSquares, double signalSquares) {
  return residualSquares == 0 ? 0 : 100 * std::sqrt(residualSquares / signalSquares);
}

}  // namespace gado
