#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "diffraction/sector.h"

// The wavelength at which a curve's standard matches its experimental sM(s). Every curve here has a `Std`,
// and four points or more that ascend from above 0. Wavelengths are in Angstrom.

namespace gado {

/// The most inflection points of any smooth line under a standard's curve.
inline constexpr int kStdInflections = 3;

/// What the steps of a calibration work with.
struct StdSetup {
  Report& report;
  const Settings& settings;
  const SectorFunction& sector;  // may be empty
};

/// Gives the curve another wavelength. Its points stay where they are on the plate, so each s changes.
void SetWavelength(IntCurve& curve, double lambda);

/// Brings the curve to a wavelength and returns the weighted squared misfit of sM(s) there. The values of
/// `sMexp` stay those of the last background line. Fatal for a wavelength that is not usable.
double StdLamFunc(IntCurve& curve, double lambda);

/// Of the experimental against the scaled theoretical sM(s), in percent.
double StdRFactor(const IntCurve& curve);

/// Updates the theory and draws a background line: through the sector function if there is one, else a
/// multiplicative one at the curve's present scale.
void StdBackground(const StdSetup& setup, IntCurve& curve, CurveRef ref);

/// Phase 1: scans all wavelengths from 90 down to 10 kV and leaves the curve at the deepest minimum of the
/// misfit. False if there is none.
bool StdScanLambda(const StdSetup& setup, IntCurve& curve, CurveRef ref);

/// Phase 2: finds background line and wavelength in turn, unless the settings fix the wavelength. False if
/// the standard does not reproduce the curve.
bool StdRefineLambda(const StdSetup& setup, IntCurve& curve, CurveRef ref);

/// One more such turn, in silence, for when the sector function has changed. A wavelength that the fit has
/// `fitted` is kept: it is the optimum of the whole model, which a search through the line would leave again.
void StdPolishLambda(const StdSetup& setup, IntCurve& curve, CurveRef ref, bool fitted);

}  // namespace gado
