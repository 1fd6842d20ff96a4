#pragma once

#include <optional>

#include "base/report.h"
#include "numeric/matrix.h"

// What the inverse of the normal matrix says about the variables of a fit. Indices count from 1.

namespace gado {

/// The variance of a point of weight 1, X^2 over the degrees of freedom. With no more points than variables
/// there is none, and the report gets a warning that the errors are unknown.
std::optional<double> UnitVariance(Report& report, double X2, long points, int variables);

/// The inverse of the normal matrix scaled by the unit variance.
Matrix Covariance(Matrix inverse, double unitVariance);

/// The standard deviation of variable i.
double StandardDeviation(const Matrix& covariance, int i);

/// None where one of the two variables has no variance.
std::optional<double> Correlation(const Matrix& covariance, int i, int j);

/// The lower triangle of the correlation matrix in blocks of eight columns, without a heading. Returns how
/// many of the correlations do not exist; they are printed as 0.
int PrnCorrelations(Report& report, const Matrix& covariance);

}  // namespace gado
