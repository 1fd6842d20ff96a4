#pragma once

#include "experiment/images/intscan/image_fit.h"

namespace gado {

/// Sums over the used pixels.
struct Misfit {
  double X2 = 0;    // of w (M - D)^2
  double norm = 0;  // of w D^2
  long used = 0, removed = 0;

  /// By how much X2 has fallen since the last normal equations, over the pixels that were in them too. As
  /// the centre moves, pixels enter and leave at the rim, and one speck among them outweighs a good step.
  double gain = 0;
  long compared = 0;

  void operator+=(const Misfit& other);
};

/// How well a model meets the plate under the present weights.
Misfit IntChi2(const ImageFit& fit, const PlateModel& model);

/// Makes it the misfit of the fit as it stands.
void KeepAsBest(ImageFit& fit, const Misfit& misfit);

// The functional has a meaning only with its weights, so both of these compute it again.

/// Tukey's biweights from the residuals of the last normal equations. A pixel whose residual is more than
/// `RobCut` times the scale of the residuals is removed: it gets the weight 0.
void IntRobustWeights(ImageFit& fit, double RobCut);

/// Gives every pixel the weight 1 again.
void IntResetWeights(ImageFit& fit);

}  // namespace gado
