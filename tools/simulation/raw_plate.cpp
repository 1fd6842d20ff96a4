#include "simulation/raw_plate.h"

#include <cmath>

#include "base/powers.h"
#include "diffraction/g_functions.h"
#include "diffraction/sms_theory.h"
#include "experiment/standards/gases.h"
#include "experiment/standards/wavelength.h"

namespace gado {
namespace {

constexpr double kUnitRadius = 100;  // mm

/// The intensity of a curve that has its `sMth` and `Iat`.
std::vector<double> Expose(const IntCurve& curve, const Plate& plate, const Camera& camera) {
  Random random(plate.seed);
  std::vector<double> I;
  for (int p = 0; p < Count(curve.s); ++p) {
    const double s = curve.s[p], r = SectorRadius(curve, s);
    const double scattered = curve.Iat[p] * (1 + camera.extraneous(s) + curve.sMth[p] / s);
    // Here the noise multiplies the whole intensity, while SimulateCurve adds it to sM(s).
    I.push_back(plate.scale * camera.sector(r) * Cube(r / kUnitRadius) * scattered *
                (1 + plate.noise * GaussianNoise(random)));
  }
  return I;
}

}  // namespace

// One full wave of the sine takes 40 pi, or about 126 mm of radius.
double WornSector(double r) { return 1 + 0.15 * std::sin(r / 20); }

double ExtraneousScattering(double s) { return 0.2 + 3e-4 * s * s; }

IntCurve SimulateRawCurve(const Molecules& truth, const Plate& plate, const Camera& camera) {
  IntCurve curve = BlankCurve(plate);
  // Set before the copy, so that `theory` carries it into SectorRadius as well.
  curve.StoP = camera.StoP;
  IntCurve theory = curve;
  theory.sMth = SmsMixtureSpline(curve.s, truth);
  for (const Molecule& mol : truth) {
    Molecule atPoints = MolFirstStatic(mol);
    InitGf(atPoints, curve.s);
    // Here the plate's wavelength shapes the intensity, through the voltage; in SimulateCurve it
    // is merely passed on.
    IatCalc(atPoints, AcceleratingVoltage(plate.Lambda));
    add_scaled(theory.Iat, mol.amount, atPoints.gf.GfIat);
  }
  curve.I = Expose(theory, plate, camera);
  return curve;
}

IntCurve SimulateStandard(StandardGas gas, double trueLambda, const Plate& plate, const Camera& camera) {
  IntCurve curve = BlankCurve(plate);
  curve.StoP = camera.StoP;
  curve.Std = gas;
  IntCurve theory = curve;
  // Only `theory` gets the true wavelength, and it must have it before StdCalcSms; `curve` keeps
  // that of the plate.
  SetWavelength(theory, trueLambda);
  theory.Iat = StdCalcSms(theory);
  curve.I = Expose(theory, plate, camera);
  return curve;
}

}  // namespace gado
