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
/// The derivatives are exact: those by the intensities and by the knots are the splines' own. Through the
/// second derivatives of the curve every intensity reaches every interval, and the block of the intensities
/// is given whole, in `dense`; a fit on derivatives that took the spline for local, by the two intensities
/// around a pixel, would settle short of the least-squares optimum at the ends of the curve.
BorderedEquations ImageEquations(const ImageFit& fit, VariedClasses active, bool blankModel,
                                 Weighing weighing = Weighing::Fit);

}  // namespace gado
