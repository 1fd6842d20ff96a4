#include "scattering/phase_shifts.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/powers.h"
#include "numeric/spline.h"
#include "scattering/atomic_units.h"

// In x = ln r a partial wave, as y = sqrt(r) R(r), obeys y'' = -q^2 y with
//   q^2 = (k r)^2 + 2 gamma r charge(r) - (l + 1/2)^2.
// The first two terms are called the pull here.

namespace gado {
namespace {

// The lowest waves are integrated and the high ones taken semiclassically. The one kind fades into the
// other, because even a tiny step from one l to the next would ring through the weak amplitudes at large s.
constexpr int kExactWaves = 30;
constexpr int kFadingWaves = 30;
constexpr double kNegligibleShift = 1e-12;

// A wave is integrated between these values of k r; beyond, the semiclassical form holds for any l.
constexpr double kInnerReach = 1e-4, kOuterReach = 300;
constexpr double kWaveStep = 5e-4;  // of ln r: 40 points to the shortest wavelength

constexpr double kPathStep = 0.04;
constexpr int kTailSteps = 400;

/// With the refractive index n(r), the optical radius is rho = n r. This is rho ln n against ln rho.
CubicSpline Refraction(const RadialGrid& grid, Values charge, const Beam& beam) {
  std::vector<double> lnRho, value;
  for (int i = 0; i < Count(grid.r); ++i) {
    const double lnIndex = std::log1p(2 * beam.gamma * charge[i] / (Square(beam.k) * grid.r[i])) / 2;
    lnRho.push_back(std::log(grid.r[i]) + lnIndex);
    value.push_back(std::exp(lnRho.back()) * lnIndex);
  }
  return spline_prepare(lnRho, value);
}

/// The WKB shift, k times the integral of rho ln n over t along rho = b cosh t, where b is the impact
/// parameter. In this form the integrand has no singularity at the turning point, and is even in t, so
/// the trapezoid rule is all but exact.
double SemiclassicalShift(const CubicSpline& refraction, double k, int l) {
  const double b = (l + 0.5) / k;
  double sum = 0;
  for (int i = 0;; ++i) {
    const double lnRho = std::log(b * std::cosh(i * kPathStep));
    if (lnRho >= refraction.x.back()) return k * kPathStep * sum;
    sum += (i == 0 ? 0.5 : 1) * splint_ran(refraction, lnRho);
  }
}

/// The pull at the points where the low waves need it.
struct Pull {
  std::vector<double> inner;  // by kWaveStep from kInnerReach to kOuterReach
  std::vector<double> tail;   // from there to the edge of the atom, at the middle of each step
  double tailStep = 0;
};

Pull SamplePull(const RadialGrid& grid, Values charge, const Beam& beam) {
  std::vector<double> lnR;
  for (const double r : grid.r) lnR.push_back(std::log(r));
  const CubicSpline spline = spline_prepare(lnR, charge);
  int interval = 0;
  const auto at = [&](double x) {
    const double r = std::exp(x);
    return Square(beam.k * r) + 2 * beam.gamma * r * splint_sec(spline, std::max(x, lnR.front()), interval);
  };

  Pull pull;
  const int steps = static_cast<int>(std::log(kOuterReach / kInnerReach) / kWaveStep);
  const double joint = std::log(kOuterReach / beam.k);
  for (int i = -steps; i <= 0; ++i) pull.inner.push_back(at(joint + i * kWaveStep));
  pull.tailStep = (lnR.back() - joint) / kTailSteps;
  for (int i = 0; i < kTailSteps; ++i) pull.tail.push_back(at(joint + (i + 0.5) * pull.tailStep));
  return pull;
}

/// The phase of the regular solution at the last inner point, up to a multiple of pi, by Numerov's method.
double InnerPhase(const std::vector<double>& pull, int l) {
  const double order = l + 0.5;
  const auto q2 = [&](int i) { return pull[i] - Square(order); };
  const auto weight = [&](int i) { return 1 + Square(kWaveStep) / 12 * q2(i); };

  // So deep under the centrifugal barrier, whatever is wrong with the start dies out on the way up.
  const double startPull = Square(order * std::exp(-1 - 12 / order));
  const int first = static_cast<int>(std::ranges::lower_bound(pull, startPull) - pull.begin());
  const int last = Count(pull) - 1;

  // w is y times the weight. Carrying its rise per step keeps rounding errors from piling up.
  double w = 1, rise = -std::expm1(-order * kWaveStep);
  for (int i = first; i < last; ++i) {
    rise -= Square(kWaveStep) * q2(i) / weight(i) * w;
    w += rise;
  }

  // Out here y sqrt(q) is the sine of the phase, whose advance over the last step is known.
  const auto sine = [&](int i, double value) { return value / weight(i) * std::pow(q2(i), 0.25); };
  const double here = sine(last, w), before = sine(last - 1, w - rise);
  const double advance = kWaveStep * std::pow(q2(last) * q2(last - 1), 0.25);
  return std::atan2(here * std::sin(advance), here * std::cos(advance) - before);
}

/// The phase of the wave at the edge of the atom, up to a multiple of pi.
double EdgePhase(const Pull& pull, int l) {
  double tail = 0;
  for (const double value : pull.tail) tail += std::sqrt(value - Square(l + 0.5));
  return InnerPhase(pull.inner, l) + tail * pull.tailStep;
}

double ExactShare(int l) {
  return l < kExactWaves ? 1 : Square(std::cos(kPi / 2 * (l - kExactWaves) / kFadingWaves));
}

}  // namespace

Beam BeamAt(double kilovolts) {
  const double gamma = 1 + kilovolts / kElectronRestEnergy;
  return {kLightSpeed * std::sqrt(gamma * gamma - 1), gamma};
}

std::vector<double> PhaseShifts(const RadialGrid& grid, Values charge, const Beam& beam) {
  constexpr int kIntegratedWaves = kExactWaves + kFadingWaves;
  const CubicSpline refraction = Refraction(grid, charge, beam);
  std::vector<double> shifts;
  while (Count(shifts) < kIntegratedWaves || shifts.back() > kNegligibleShift) {
    shifts.push_back(SemiclassicalShift(refraction, beam.k, Count(shifts)));
  }

  // The free wave goes through the same steps, so that most of their error cancels.
  const Pull atom = SamplePull(grid, charge, beam);
  const Pull vacuum = SamplePull(grid, std::vector<double>(charge.size()), beam);
  for (int l = 0; l < kIntegratedWaves; ++l) {
    const double exact = EdgePhase(atom, l) - EdgePhase(vacuum, l);
    shifts[l] += ExactShare(l) * std::remainder(exact - shifts[l], kPi);
  }
  return shifts;
}

}  // namespace gado
