#pragma once

#include <optional>

#include "base/report.h"
#include "base/settings.h"
#include "base/workers.h"
#include "numeric/matrix.h"
#include "numeric/solvers.h"
#include "numeric/svd.h"

// The least-squares step of every fit. The normal equations are alpha da = beta, with alpha the sum of
// w D D^T and beta the sum of w r D over the data points: D holds the derivatives of the model value by the
// variables, r is measured minus model and w the weight. Everything counts from 1.
//
// A lambda of 0 or more multiplies the diagonal of alpha by 1 + lambda, after Levenberg and Marquardt.

namespace gado {

/// In place of lambda: no damping, and the inverse of the normal matrix is wanted.
inline constexpr double kForCovariance = -0.1;

/// By this lambda every step has long shrunk to nothing. Much more would overflow the normal matrix.
inline constexpr double kMaxLambda = 1e100;

/// The condition of a matrix with a singular value of 0. Reports print it as a number, as they print the
/// inverse of such a singular value.
inline constexpr double kSingularCondition = 1e30;

/// Normal equations of no special shape. Only the upper triangle of alpha is filled and read.
struct NormalEquations {
  explicit NormalEquations(int n) : alpha(1, n, 1, n), beta(1, n) {}

  Matrix alpha;
  vector beta;
};

/// Adds one data point. Derivatives that are 0 cost next to nothing.
void AddPoint(NormalEquations& equations, Values derivatives, double residual, double weight);

/// B variables that are coupled to all others, followed by K that are coupled only to their neighbours, or,
/// where `dense` has rows, to one another in any way.
struct BorderedEquations {
  Matrix Border;     // the first B rows of alpha; of their first B columns only the upper triangle is read
  Tridiagonal band;  // its last K rows and columns
  vector beta;
  Matrix dense = {};  // in place of the band, whole
};

/// Keeps variable p of the border where it is: its row and column are cleared, its diagonal made 1.
void HoldBorderVariable(BorderedEquations& equations, int p);

/// What the solvers that decompose a matrix know besides the step.
struct LsqStep {
  vector da;             // the change of the variables
  vector grad;           // of X^2: -2 beta
  double Condition = 0;  // largest over smallest singular value, or kSingularCondition
  Svd svd;               // of alpha, or of the border's Schur complement; small singular values set to 0
  Matrix inverse;        // of alpha, with kForCovariance: the covariance but for the variance of the data
};

/// By singular value decomposition. Directions that the data do not determine take no part in the step.
LsqStep ChkLinSol(Report& report, const Settings& settings, NormalEquations equations, double lambda);

/// By elimination of the band, and singular value decomposition of what is left of the border.
LsqStep ChkLinSol(Report& report, const Settings& settings, BorderedEquations equations, double lambda);

/// The covariance of an M-estimator but for the factor of the degrees of freedom, A^-1 S A^-1: A is the
/// matrix of `curvature`, the sum of psi'(r) D D^T with psi the derivative of the functional by the residual
/// halved, and S that of `scatter`, the sum of psi(r)^2 D D^T, of the same shape. For least squares psi(r) is
/// w r, and A^-1 S A^-1 holds where the data scatter more where they are larger, as A^-1 times the variance
/// does not. Directions that A does not determine take no part, as in the inverse. None where A is not
/// positive definite and `positive` asks it to be: the functional then has no minimum for the errors to rest
/// on. The rows are computed each alone, spread over `workers`, so the digits do not depend on how many
/// there are.
std::optional<Matrix> SandwichCovariance(Report& report, const Settings& settings, const Workers& workers,
                                         BorderedEquations curvature, const BorderedEquations& scatter,
                                         bool positive);
inline constexpr bool kPositiveCurvature = true, kAnyCurvature = false;

}  // namespace gado
