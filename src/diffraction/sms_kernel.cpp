/*
 * Evaluates the contribution of one GED term to sM(s) over a whole set of points: weight · g / ra
 * · exp(-l²s²/2) · sin(s(ra - kappa s²)), with kappa = a l⁴ / 6. Wave computes what does not
 * depend on s once, and the three functions differ only in what they make of its envelope, sine
 * and cosine.
 */
#include "diffraction/sms_kernel.h"

#include <cassert>

#include "numeric/vector_math.h"
#include "platform/vector_unit.h"

namespace gado {
namespace {

/// A term at one s: sM = envelope sin.
struct WavePoint {
  double envelope, sin, cos;
};

/// The constants of a term's damped sine wave.
struct Wave {
  // Divides by ra, which must not be 0. With l = 0.1, halfLSquared is 0.005, so at s = 20 the
  // damping is exp(-2), about 0.14.
  Wave(const GedTerm& term, double weight)
      : ra(term.ra),
        halfLSquared(term.l * term.l / 2),
        kappa(term.a * (term.l * term.l) * (term.l * term.l) / 6),
        height(weight / term.ra) {}

  // Inlining is forced so that the loops contain no call that would hinder vectorising.
  [[gnu::always_inline]] WavePoint At(double s, double g) const {
    const SineCosine phase = sine_cosine(s * (ra - kappa * (s * s)));
    return {height * g * exp_minus(halfLSquared * (s * s)), phase.sin, phase.cos};
  }

  double ra, halfLSquared, kappa, height;
};

}  // namespace

// Adds to sum, so the caller clears it before the first term.
void AddTermSms(const GedTerm& term, double weight, Values s, Values g, std::span<double> sum) {
  assert(g.size() == s.size() && sum.size() == s.size());
  RunVectorised([wave = Wave(term, weight), s, g, sum] {
    for (std::size_t k = 0; k < s.size(); ++k) {
      const WavePoint point = wave.At(s[k], g[k]);
      sum[k] += point.envelope * point.sin;
    }
  });
}

// Overwrites its outputs instead of adding to them. byL is the derivative of the damping factor,
// with kappa held constant.
void TermSmsDerivatives(const GedTerm& term, double weight, Values s, Values g, const TermDerivatives& out) {
  assert(g.size() == s.size() && out.value.size() == s.size());
  RunVectorised([wave = Wave(term, weight), l = term.l, perRa = 1 / term.ra, s, g, out] {
    for (std::size_t k = 0; k < s.size(); ++k) {
      const double x = s[k];
      const WavePoint point = wave.At(x, g[k]);
      const double value = point.envelope * point.sin;
      out.value[k] = value;
      // The product rule for ra: the phase contributes envelope · s · cos, and the factor 1 / ra
      // contributes -value / ra.
      out.byRa[k] = point.envelope * x * point.cos - value * perRa;
    }
    // A loop with a third output has too many possible overlaps for some compilers to vectorise it.
    for (std::size_t k = 0; k < s.size(); ++k) out.byL[k] = -l * (s[k] * s[k]) * out.value[k];
  });
}

// Adds the derivative by s, with g held at its value at each point.
void AddTermSmsSlope(const GedTerm& term, double weight, Values s, Values g, std::span<double> sum) {
  assert(g.size() == s.size() && sum.size() == s.size());
  const Wave wave(term, weight);
  for (std::size_t k = 0; k < s.size(); ++k) {
    const WavePoint point = wave.At(s[k], g[k]);
    // The derivative of the phase ra s - kappa s³.
    const double phaseSlope = wave.ra - 3 * wave.kappa * s[k] * s[k];
    sum[k] += point.envelope * (phaseSlope * point.cos - 2 * wave.halfLSquared * s[k] * point.sin);
  }
}

}  // namespace gado
