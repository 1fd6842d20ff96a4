#pragma once

#include <span>
#include <vector>

#include "numeric/function.h"
#include "numeric/matrix.h"

// Chebyshev series on [a, b], summed with the first coefficient halved. An x that lies outside the range
// by more than rounding ends the job.

namespace gado {

/// The series of n terms that equals f at the n Chebyshev nodes.
std::vector<double> cheb_coeffs(double a, double b, int n, const Function& f);

/// The value at x of the series with the coefficients c.
double chebev(double a, double b, Values c, double x);

/// 1/2, T1, T2, ... at x: the derivatives of chebev by its coefficients.
void cheb_basis(double a, double b, std::span<double> t, double x);

}  // namespace gado
