/*
 * Turns phase shifts into complex amplitudes by computing the angle-independent factor of each
 * partial wave once and summing over Legendre polynomials for every s, and unwraps the phases of
 * such a series.
 */
#include "scattering/elastic.h"

#include <cmath>
#include <utility>

#include "base/constants.h"
#include "base/count.h"

namespace gado {
namespace {

std::complex<double> LegendreSeries(const std::vector<std::complex<double>>& coefficients, double x) {
  std::complex<double> sum = 0;
  double below = 0, legendre = 1;
  for (int l = 0; l < Count(coefficients); ++l) {
    sum += coefficients[l] * legendre;
    below = std::exchange(legendre, ((2 * l + 1) * x * legendre - l * below) / (l + 1));
  }
  return sum;
}

}  // namespace

std::vector<std::complex<double>> ElasticAmplitudes(Values shifts, double k, Values s) {
  std::vector<std::complex<double>> waves, amplitudes;
  for (int l = 0; l < Count(shifts); ++l) {
    waves.push_back((2 * l + 1) / k * std::sin(shifts[l]) * std::polar(1.0, shifts[l]));
  }
  // The argument is cos(theta): 1 at s = 0 and -1 at s = 2 k, the largest s that can occur.
  for (const double value : s) amplitudes.push_back(LegendreSeries(waves, 1 - value * value / (2 * k * k)));
  return amplitudes;
}

std::vector<double> UnwrappedPhases(const std::vector<std::complex<double>>& amplitudes) {
  std::vector<double> phases;
  double phase = 0;
  for (const std::complex<double>& f : amplitudes) {
    // Takes the turn nearest to the last phase, so neighbours must differ by less than pi: after
    // 3.0, an argument of -3.1 gives 3.183.
    phase += std::remainder(std::arg(f) - phase, 2 * kPi);
    phases.push_back(phase);
  }
  return phases;
}

}  // namespace gado
