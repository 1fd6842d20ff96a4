#pragma once

#include <cmath>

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

/// Tukey's biweight of a residual, or 0 beyond the cut.
inline double Biweight(const RobustScale& robust, double residual) {
  constexpr double kBiweightWidth = 4.685;  // where the biweight falls to 0, whatever the cut
  const double u = std::abs(residual) * robust.perScale, v = u / kBiweightWidth;
  return u > robust.RobCut ? 0 : (1 - v * v) * (1 - v * v);
}

/// The weight of a used pixel under the model of which it is part. A pixel that a move of the centre has
/// brought into the fit since the robust weights were set is weighed as they were, by its residual against
/// the same scale: with the weight 1, a speck of dust that enters would outweigh the gain of the step.
inline double PixelWeight(const ImageFit& fit, int row, const ModelPixel& pixel) {
  const double weight = fit.states[row][pixel.column].Weight;
  return weight == kNotWeighed ? Biweight(fit.robust, pixel.D - pixel.M) : weight;
}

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
