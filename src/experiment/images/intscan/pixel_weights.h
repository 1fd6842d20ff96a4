#pragma once

#include "experiment/images/intscan/image_fit.h"

namespace gado {

/// Sums over the used pixels.
struct Misfit {
  double X2 = 0;    // of w (M - D)^2
  double norm = 0;  // of w D^2
  long used = 0, removed = 0;
  Mean spread;  // of |M - D|, weighted or not, where it is above rounding

  void operator+=(const Misfit& other);
};

/// How well a model meets the plate under the present weights.
Misfit IntChi2(const ImageFit& fit, const PlateModel& model);

/// Makes it the misfit of the fit as it stands.
void KeepAsBest(ImageFit& fit, const Misfit& misfit);

// The functional has a meaning only with its weights, so both of these compute it again.

/// Tukey's biweights from the residuals of the model as it stands. A pixel whose residual is more than
/// `RobCut` times the scale of the residuals is removed: it gets the weight 0. Weights from the residuals
/// before the last step would lag one step behind, and the fit would chase two sets of them in turn.
void IntRobustWeights(ImageFit& fit, double RobCut);

/// Gives every pixel the weight 1 again.
void IntResetWeights(ImageFit& fit);

}  // namespace gado
