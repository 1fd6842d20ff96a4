#include "experiment/standards/wavelength_derivative.h"

#include "experiment/standards/gases.h"
#include "experiment/standards/wavelength.h"

namespace gado {
namespace {

/// Of the wavelength: small enough that the central difference is exact to 1e-10, large enough that
/// rounding does not show.
constexpr double kRelativeStep = 2e-6;

struct Scattering {
  std::vector<double> smsOverS, Iat;
};

Scattering At(const IntCurve& curve, double lambda) {
  IntCurve moved = curve;
  SetWavelength(moved, lambda);
  Scattering scattering = {{}, StdCalcSms(moved)};
  for (int i = 0; i < Count(moved.s); ++i) scattering.smsOverS.push_back(moved.sMth[i] / moved.s[i]);
  return scattering;
}

}  // namespace

LamDerivatives StdSmsLamDer(const IntCurve& curve) {
  const double h = kRelativeStep * curve.Lambda;
  const Scattering up = At(curve, curve.Lambda + h), down = At(curve, curve.Lambda - h);
  LamDerivatives derivatives;
  for (int i = 0; i < Count(curve.s); ++i) {
    derivatives.smsOverS.push_back((up.smsOverS[i] - down.smsOverS[i]) / (2 * h));
    derivatives.Iat.push_back((up.Iat[i] - down.Iat[i]) / (2 * h));
  }
  return derivatives;
}

}  // namespace gado
