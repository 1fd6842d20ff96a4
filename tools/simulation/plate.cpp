#include "simulation/plate.h"

#include <cmath>

#include "base/constants.h"
#include "base/format.h"
#include "diffraction/sms_theory.h"

namespace gado {

double SmoothBackground(double s) { return 0.3 + 0.8 * std::exp(-s / 12); }

// The Box-Muller method: each deviate uses up two uniform numbers, the first for the radius and
// the second for the angle.
double GaussianNoise(Random& random) {
  const double radius = std::sqrt(-2 * std::log(random.random_uniform()));
  return radius * std::cos(2 * kPi * random.random_uniform());
}

IntCurve BlankCurve(const Plate& plate) {
  // The tolerance keeps rounding from losing the last point. From 2 to 32 by 0.2 there are 150
  // steps and so 151 points.
  const int count = static_cast<int>((plate.to - plate.from + GfTolerance) / plate.step) + 1;
  const std::vector<double> s = even_points(plate.from, plate.step, count);

  IntCurve curve;
  IntAllocCurve(curve, s);
  curve.NtoP = plate.NtoP;
  curve.Lambda = plate.Lambda;
  return curve;
}

IntCurve SimulateCurve(const Molecules& truth, const Plate& plate) {
  IntCurve curve = BlankCurve(plate);
  const std::vector<double>& s = curve.s;
  curve.Scale = plate.scale;
  curve.sMth = SmsMixtureSpline(s, truth);
  Random random(plate.seed);
  for (int p = 0; p < Count(s); ++p) {
    // The noise is added after scaling, so its size doesn't depend on the scale.
    curve.sMexp[p] = plate.scale * curve.sMth[p] + plate.noise * GaussianNoise(random);
    curve.background[p] = plate.background(s[p]);
    curve.I[p] = curve.background[p] * (1 + curve.sMexp[p] / s[p]);
  }
  return curve;
}

std::string IntFieldLines(int distance, const IntCurve& curve, const std::string& moreKeys) {
  std::string lines = Format(" INT%d", distance);  // indented, or it would be taken for a command
  // Zero stands for a value that is not set, and its key is left out.
  if (curve.NtoP != 0) lines += Format(" NtoP=%.1f", curve.NtoP);
  if (curve.StoP != 0) lines += Format(" StoP=%.1f", curve.StoP);
  if (curve.Lambda != 0) lines += Format(" Lam=%.6f", curve.Lambda);
  if (curve.Std) lines += Format(" Std=%s", StandardName(curve.Std));
  lines += (moreKeys.empty() ? "" : " ") + moreKeys + "\n";
  // The # keeps trailing zeros, so that 0.5 is written as 0.50000000.
  for (int p = 0; p < Count(curve.s); ++p) lines += Format("%10.6f  %#.8g\n", curve.s[p], curve.I[p]);
  return lines;
}

}  // namespace gado
