/*
 * Measures how far a plate model lies from the plate and sets the weight of each pixel in that
 * measure. One parallel pass does the summing for all callers, which differ in whether a weight is
 * read from the pixel's state or worked out from its residual. When the weights change, the stored
 * misfit and spread are renewed with them, and that spread sets the scale of the next robust
 * weights.
 */
#include "experiment/images/intscan/pixel_weights.h"

#include <cmath>

#include "base/constants.h"
#include "base/fatal_error.h"
#include "base/powers.h"
#include "diffraction/r_factor.h"

namespace gado {
namespace {

/// Takes the median deviation of a normal distribution to its standard deviation. The mean, which the fit
/// uses as it needs no sorting, makes the scale a fifth wider.
constexpr double kDeviationToSigma = 1.4826;

/// `weigh(row, pixel)` gives the weight of a used pixel.
template <class Weigh>
Misfit SumMisfit(const ImageFit& fit, const PlateModel& model, Weigh weigh) {
  const ModelPass pass(model, fit.scale, fit.plate);
  return SumOverRows<Misfit>(fit.workers, fit.RowSplit, [&](int row, Misfit& sums) {
    Misfit rowSums;
    pass.ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
      const double weight = weigh(row, pixel), residual = pixel.D - pixel.M;
      rowSums.X2 += weight * Square(residual);
      rowSums.norm += weight * Square(pixel.D);
      rowSums.used += 1;
      rowSums.removed += weight == 0;
      // The spread takes no weights, so the scale made from it stays the same when only the
      // weights change.
      if (std::abs(residual) >= kEps) rowSums.spread.Add(std::abs(residual));
    });
    sums += rowSums;
  });
}

}  // namespace

void Misfit::operator+=(const Misfit& other) {
  X2 += other.X2;
  norm += other.norm;
  used += other.used;
  removed += other.removed;
  spread += other.spread;
}

Misfit IntChi2(const ImageFit& fit, const PlateModel& model) {
  return SumMisfit(fit, model,
                   [&](int row, const ModelPixel& pixel) { return PixelWeight(fit, row, pixel); });
}

void KeepAsBest(ImageFit& fit, const Misfit& misfit) {
  fit.X2Best = misfit.X2;
  fit.TotalRf = RFactor(misfit.X2, misfit.norm);
  fit.UsedPoints = misfit.used;
  fit.spread = misfit.spread.Value();
}

void IntRobustWeights(ImageFit& fit, double RobCut) {
  // `fit.spread` must belong to the present model. A spread of 0.1 gives the scale 0.148; a
  // residual of 0.3 is then 2.02 scales, which weighs 0.66 if RobCut is 3 and 0 if it is 2.
  const double scale = kDeviationToSigma * fit.spread;
  fit.robust = {.perScale = scale > 0 ? 1 / scale : 0, .RobCut = RobCut};  // an exact fit has no outliers
  // The pass below skips masked pixels and those outside the fitted radii. They keep this mark, by
  // which PixelWeight knows to weigh them if they enter later.
  ForEachRow(fit.workers, fit.RowSplit, [&](int row) {
    for (PixelState& state : fit.states[row]) state.Weight = kNotWeighed;
  });
  const Misfit misfit = SumMisfit(fit, fit.model, [&](int row, const ModelPixel& pixel) {
    return fit.states[row][pixel.column].Weight = Biweight(fit.robust, pixel.D - pixel.M);
  });
  // Also met when no pixel is used at all, as both counts are then 0.
  if (misfit.removed == misfit.used) FatalError("IntScan> Every pixel is removed. Raise IntScanRobNum. \n");
  fit.Removed = misfit.removed;
  KeepAsBest(fit, misfit);
}

void IntResetWeights(ImageFit& fit) {
  ForEachRow(fit.workers, fit.RowSplit, [&](int row) {
    // Pixels outside the fitted radii get 1 as well, not the mark, so they count in full if they
    // enter.
    for (PixelState& state : fit.states[row]) state.Weight = 1;
  });
  fit.Removed = 0;
  KeepAsBest(fit, IntChi2(fit, fit.model));
}

}  // namespace gado
