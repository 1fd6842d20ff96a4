/*
 * Turns the inverse normal matrix of a fit into errors. UnitVariance supplies the scale,
 * Covariance applies it, and deviations and correlations are read from the scaled matrix.
 */
#include "refinement/covariance.h"

#include <algorithm>
#include <cmath>

namespace gado {

std::optional<double> UnitVariance(Report& report, double X2, long points, int variables) {
  if (points > variables) return X2 / static_cast<double>(points - variables);
  report.OutPrint("Warning! No more data points (%ld) than variables (%d). Errors can't be estimated.\n",
                  points, variables);
  return std::nullopt;
}

Matrix Covariance(Matrix inverse, double unitVariance) {
  for (double& value : inverse.values()) value *= unitVariance;
  return inverse;
}

double StandardDeviation(const Matrix& covariance, int i) {
  // Rounding can leave a variance that is really 0 just below it.
  return covariance(i, i) > 0 ? std::sqrt(covariance(i, i)) : 0;
}

std::optional<double> Correlation(const Matrix& covariance, int i, int j) {
  const double scale = StandardDeviation(covariance, i) * StandardDeviation(covariance, j);
  // An exact test is enough, as StandardDeviation returns exactly 0 for a variance that is not
  // positive.
  if (scale == 0) return std::nullopt;
  return covariance(i, j) / scale;
}

int PrnCorrelations(Report& report, const Matrix& covariance) {
  constexpr int kColumns = 8;
  const int n = covariance.rows();
  int missing = 0;
  // With n = 10, the first block holds columns 1 to 8 of rows 1 to 10, the second columns 9 and 10
  // of rows 9 and 10.
  for (int first = 1; first <= n; first += kColumns) {
    if (first > 1) report.Write(" \n");
    for (int row = first; row <= n; ++row) {
      for (int col = first; col <= std::min(row, first + kColumns - 1); ++col) {
        const std::optional<double> correlation = Correlation(covariance, row, col);
        // The diagonal counts too: one variable without variance among three adds 3.
        missing += !correlation;
        report.Write(" % 1.4f", correlation.value_or(0));
      }
      report.Write(" \n");
    }
  }
  return missing;
}

}  // namespace gado
