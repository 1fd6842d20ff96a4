#pragma once

#include "experiment/images/intscan/image_fit.h"
#include "refinement/step.h"

namespace gado {

/// How the pixels are weighed in the matrix. The gradient always has the fit's own weights w.
enum class Weighing {
  Fit,        // w: the normal equations
  Curvature,  // psi'(r), the derivative of the pull psi(r) = w r, w being the biweight of r
  Scatter,    // psi(r)^2; the knots that no pixel sees are left at 0, not held
};

/// The normal equations of all parameters of the model over the pixels and weights of the fit. The rows of
/// the classes that are not `active` are 0. With `blankModel`, as for the very
/// first step, the residual is the whole density.
///
/// Without the background the derivatives take the curve's spline for local: a pixel depends on the two
/// intensities around it alone, which makes the block of the intensities tridiagonal. With it, the surface
/// and the curve share a shallow valley, along which only exact derivatives lead to the least-squares
/// optimum: those by the knots and by the intensities are the spline's own, and the block of the
/// intensities is given whole, in `dense`.
BorderedEquations ImageEquations(const ImageFit& fit, VariedClasses active, bool blankModel,
                                 Weighing weighing = Weighing::Fit);

/// The same equations for the intensities alone.
TridiagonalEquations IntensityEquations(const BorderedEquations& equations);

/// The same for the first `leading` parameters of the border, followed by the intensities.
SparseEquations CentreEquations(const BorderedEquations& equations, int leading);

}  // namespace gado
