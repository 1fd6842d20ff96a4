#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "diffraction/sector.h"

// Background lines: they part a measured curve into its smooth `background` and the experimental sM(s).
// Each needs the curve's `sMth` up to date. `ref` names the curve in messages.

namespace gado {

/// Whether a background line writes its block to the report and the screen.
enum class BglOutput { Quiet, Shown };

/// The multiplicative line B of I = B (1 + Scale sM(s) / s), smoothed as GedBglApproxType says. `order` is
/// the most inflection points of the spline, or the degree of the polynomial.
void BglLine(Report& report, const Settings& settings, IntCurve& curve, CurveRef ref, int order,
             BglOutput output);

/// BglLine, after which the smooth part of what the theory leaves unexplained, a spline with at most Nibgl
/// inflection points, is taken out of `sMexp`. `background` stays that of BglLine.
void ISpline(Report& report, const Settings& settings, IntCurve& curve, CurveRef ref, int order);

/// Whether the curve and the sector function have what BglSector needs. What they lack is reported.
bool BglSectorReady(Report& report, const SectorFunction& sector, const IntCurve& curve, CurveRef ref);

/// The additive line B of I = t sector Iat (1 + B + sM(s) / s), a spline with at most `limit` inflection
/// points, found together with t. Needs the curve's `Iat` as well; fills `sector` and leaves Scale at 1.
/// Does nothing unless BglSectorReady.
void BglSector(Report& report, const SectorFunction& sector, IntCurve& curve, CurveRef ref, int limit,
               BglOutput output);

}  // namespace gado
