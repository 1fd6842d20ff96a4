/*
 * Turns the energy points of a molecule into a potential that can be evaluated at any coordinate,
 * as a fitted Fourier series or a spline. PotPrepare converts the points, moves their minimum to
 * 0, lets PotApprox fit them and then measures the largest deviation through PotValue. The fit and
 * the evaluation share PotBasis, so the coefficients mean the same in both.
 */
#include "molecule/potential.h"

#include <algorithm>
#include <cmath>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "numeric/svd.h"

namespace gado {
namespace {

constexpr double kKilojoulesPerKcal = 4.184;
constexpr double kKilojoulesPerHartree = 2625.4996295540054;

/// In any unit, so that sums of squared energies stay finite.
constexpr double kMaxEnergy = 1e100;

void ReportSeries(Report& report, PotKind kind, const LinearFit& fit) {
  std::string series = Format("%f", fit.a[0]);
  for (int k = 1; k < Count(fit.a); ++k) {
    // These formats spell out what PotBasis computes and must change with it. The forced sign
    // joins the terms, as in 1.000000-2.000000cos(1*X).
    series += Format(kind == PotKind::Fur1 ? "%+f(1-cos(%d*X))/2" : "%+fcos(%d*X)", fit.a[k], k);
  }
  report.OutPrint("\n");
  report.OutPrint("Potential approximation:\n");
  report.Rule(55);
  report.NoteComputed(series);
  report.OutPrint("%s", series.c_str());
  report.OutPrint("\n");
  report.OutPrint("X^2 = %e \n", fit.chisq);
  report.Rule(55);
}

void PotApprox(Report& report, Molecule& mol) {
  std::vector<double> x, energy;
  for (const EnergyPoint& point : mol.energyPoints) {
    x.push_back(point.x);
    energy.push_back(point.E);
  }
  if (mol.PotType == PotKind::Spline) {
    mol.potSpline = spline_prepare(x, energy);
    return;
  }
  // The length of potCoefs, set beforehand, fixes the number of terms. Only the values are
  // replaced below, so the refinement groups survive the fit.
  const LinearFit fit = svdfit(x, energy, {}, Count(mol.potCoefs), [&](double at, std::span<double> values) {
    for (int k = 0; k < Count(values); ++k) values[k] = PotBasis(mol.PotType, k, at);
  });
  ReportSeries(report, mol.PotType, fit);
  for (int k = 0; k < Count(fit.a); ++k) mol.potCoefs[k].value = fit.a[k];
}

void PotMaxError(Report& report, const Settings& settings, const Molecule& mol) {
  const auto error = [&](const EnergyPoint& point) { return std::abs(point.E - PotValue(mol, point.x)); };
  // Needs at least one point and a finished fit, since the error compares each point with
  // PotValue.
  const EnergyPoint worst = std::ranges::max(mol.energyPoints, {}, error);
  report.OutPrint("Maximum error of potential approximation: %f at x=%f \n", error(worst),
                  FromRadians(settings.AngleUnits, worst.x));
}

}  // namespace

double PotBasis(PotKind kind, int k, double x) {
  // The constant term needs its own case: for Fur1 the formula below would give (1 - cos 0) / 2 =
  // 0. At k = 2 and x = pi/2, Fur1 gives 1 and Fur2 gives -1.
  if (k == 0) return 1;
  return kind == PotKind::Fur1 ? (1 - std::cos(k * x)) / 2 : std::cos(k * x);
}

double PotValue(const Molecule& mol, double x) {
  // This test precedes the one for the type, so a spline too needs a non-empty potCoefs to count
  // as a potential.
  if (!MolHasPotential(mol)) return 0;
  if (mol.PotType == PotKind::Spline) return splint_ran(mol.potSpline, x);
  double sum = 0;
  for (int k = 0; k < Count(mol.potCoefs); ++k) sum += mol.potCoefs[k].value * PotBasis(mol.PotType, k, x);
  return sum;
}

void PrintPotCoefs(Report& report, const Molecule& mol) {
  report.OutPrint(" Parameters (kJ/mol): \n");
  for (int k = 0; k < Count(mol.potCoefs); ++k) {
    report.OutPrint("  V%d=% 1.14e %10d \n", k, mol.potCoefs[k].value, mol.potCoefs[k].group);
  }
}

double ToKilojoules(EnergyUnit unit, double energy) {
  // The limit applies before conversion: 1e100 hartree becomes about 2.6e103, whose square of
  // about 7e206 still fits a double.
  if (std::abs(energy) > kMaxEnergy) FatalError("POTENTIAL> Energy (%e) is too large. \n", energy);
  if (unit == EnergyUnit::Hartree) return energy * kKilojoulesPerHartree;
  return unit == EnergyUnit::Kcal ? energy * kKilojoulesPerKcal : energy;
}

void PotPrepare(Report& report, const Settings& settings, Molecule& mol) {
  // The points are converted in place, so a second call on the same points would convert them
  // twice.
  for (EnergyPoint& point : mol.energyPoints) {
    point = {ToRadians(settings.AngleUnits, point.x), ToKilojoules(settings.PotEUnits, point.E)};
  }
  // The minimum is copied before the loop changes the points: energies 5, 3 and 9 become 2, 0 and
  // 6. There must be at least one point.
  const double lowest = std::ranges::min(mol.energyPoints, {}, &EnergyPoint::E).E;
  for (EnergyPoint& point : mol.energyPoints) point.E -= lowest;
  PotApprox(report, mol);
  PotMaxError(report, settings, mol);
}

}  // namespace gado
