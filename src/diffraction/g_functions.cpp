/*
 * Computes the atomic intensity and the g-functions of a molecule on a grid of s. GfCalculate runs
 * the whole sequence: voltage from the wavelength, InitGf for the grid and empty terms, IatCalc
 * for the values, GfCheck, and last the pseudoconformers. InitGf must precede IatCalc, which fills
 * the arrays it finds in `mol.gf`. Both take the order of the terms from KindPairs, and that order
 * alone links a term to its two kinds of atom.
 */
#include "diffraction/g_functions.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "diffraction/atomic_scattering.h"
#include "diffraction/g_lookup.h"
#include "molecule/pseudoconformers.h"

namespace gado {
namespace {

constexpr double kElectronRestEnergy = 511.0033732832001;   // keV
constexpr double kComptonWavelength = 0.02426308966038998;  // Angstrom
constexpr double kBohrRadiusSquared = 0.28002856085920796;  // square Angstrom

/// The incoherent part of Iat diverges at s = 0. This stands in for each kind of atom there.
constexpr double kIatAtZero = 0.1;

/// No s and no g-function is larger.
constexpr double kLargestValue = 100;

/// Hundreds of times what an experiment needs, and still only a part of a computer's memory.
constexpr int kMaxRegularPoints = 100'000;
// Counts points times pairs: 100 pairs leave room for 100,000 points.
constexpr double kMaxGfValues = 1e7;

/// Two entries of the formula.
using KindPair = std::pair<int, int>;

/// The pairs that have a GfTerm, in the order of the terms.
std::vector<KindPair> KindPairs(const Molecule& mol) {
  // For one C and four H this gives (0,1) and (1,1). The pair (0,0) is left out, as a single C has
  // no partner of its own kind.
  std::vector<KindPair> pairs;
  for (int i = 0; i < Count(mol.formulaItems); ++i) {
    for (int k = i; k < Count(mol.formulaItems); ++k) {
      if (k > i || mol.formulaItems[i].count > 1) pairs.emplace_back(i, k);
    }
  }
  return pairs;
}

/// An SMS block may have left the points in any order, and some of them equal.
void JoinPoints(std::vector<double>& grid, Values points) {
  // Marks the old, sorted part. The search is confined to it because new points are appended
  // behind it, and the set delivers those in ascending order, as the merge below requires.
  const int known = Count(grid);
  for (const double s : std::set(points.begin(), points.end())) {
    if (!FindGridPoint(Values(grid).first(known), s)) grid.push_back(s);
  }
  std::ranges::inplace_merge(grid, grid.begin() + known);
}

// The regular points come first, so a curve point within GfTolerance of one adds nothing. Every
// curve point can then be found with FindGridPoint.
std::vector<double> MakeGrid(const Settings& settings, const IntTable& table) {
  std::vector<double> grid = RegularGrid(settings);
  for (const CurveRef ref : AllCurves(table)) JoinPoints(grid, table[ref].s);
  return grid;
}

// Adds one kind to a sum that the caller has set to zero.
void AddAtomicIntensity(GFunctions& gf, const AtomicScattering& atom, int count) {
  for (int p = 0; p < Count(gf.GfS); ++p) {
    const double s = gf.GfS[p];
    // Only an exact 0 is replaced. A point just above it takes the formula, where s^4 may be small
    // enough to overflow, which GfCheck then reports.
    if (s == 0) {
      gf.GfIat[p] += kIatAtZero;
    } else {
      gf.GfIat[p] += count * (atom.f[p] * atom.f[p] + 4 * atom.S[p] / (kBohrRadiusSquared * s * s * s * s));
    }
  }
}

// Needs the finished GfIat, with every kind added. At s = 0 the g-function keeps the 0 it was
// created with.
CubicSpline PairFunction(const GFunctions& gf, const AtomicScattering& a, const AtomicScattering& b) {
  std::vector<double> g(gf.GfS.size());
  for (int p = 0; p < Count(g); ++p) {
    if (gf.GfS[p] != 0) g[p] = 2 * a.f[p] * b.f[p] * std::cos(a.eta[p] - b.eta[p]) / gf.GfIat[p];
  }
  return spline_prepare(gf.GfS, g);
}

void CheckGridValue(const char* name, double value) {
  if (value < 0) FatalError("%s<0.0 (%f) \n", name, value);
  if (value > kLargestValue) FatalError("%s>100.0 (%f) \n", name, value);
}

void CheckTerm(Report& report, const GfTerm& term) {
  for (int p = 0; p < Count(term.g.x); ++p) {
    report.ShowCoolChar();
    // Put this way round so that a NaN, which fails every comparison, also ends in the fatal
    // error.
    if (std::abs(term.g.y[p]) <= kLargestValue) continue;
    FatalError("Gf=%f at s=%f (Term %c%c-%c%c) \n", term.g.y[p], term.g.x[p], term.Sym1.first,
               term.Sym1.second, term.Sym2.first, term.Sym2.second);
  }
}

void WarnOfMissingData(Report& report, const Molecule& mol) {
  // Beginning with the dummy atom spares it the warnings. Kinds of equal Z are reported once.
  std::vector<int> seen = {kDummyAtom};
  for (const FormulaEntry& kind : mol.formulaItems) {
    if (std::ranges::count(seen, kind.Z) > 0) continue;
    seen.push_back(kind.Z);
    const std::string symbol = kind.sym.Text();
    if (!HasElasticData(kind.Z)) {
      report.OutPrint("Warning! The table has no scattering amplitudes for %s: its atoms scatter nothing.\n",
                      symbol.c_str());
    } else if (!HasIncoherentData(kind.Z)) {
      report.OutPrint("Warning! The table has no incoherent scattering S for %s: it is taken as 0.\n",
                      symbol.c_str());
    }
  }
}

double CheckedVoltage(double lambda) {
  // The negated form rejects a NaN as well. Short wavelengths pass here but fail on the voltage:
  // 0.037 Angstrom already gives slightly more than 100 kV.
  if (!(lambda > 0 && lambda <= 1)) FatalError("Incorrect Lambda!");
  const double U = AcceleratingVoltage(lambda);
  if (!IsUsableVoltage(U)) FatalError("  U=%f out of range. Lam=%f \n", U, lambda);
  return U;
}

}  // namespace

// The root is the total energy in units of the rest energy, and taking off 1 leaves the kinetic
// part. For 0.05 Angstrom the momentum is 0.485, the root 1.1115 and the result about 57 kV.
double AcceleratingVoltage(double lambda) {
  const double momentum = kComptonWavelength / lambda;  // in units of m c
  return kElectronRestEnergy * (std::sqrt(momentum * momentum + 1) - 1);
}

bool IsUsableVoltage(double U) { return U > 0 && U <= 100; }

std::vector<double> RegularGrid(const Settings& settings) {
  if (settings.GFsmax < settings.GFsmin) {
    FatalError("Could't init G-functions! (Npoints=0) GFsmax=%g is below GFsmin=%g.", settings.GFsmax,
               settings.GFsmin);
  }
  const double span = settings.GFsmax - settings.GFsmin;
  // The size is tested as a double, before the cast below, which would be undefined for a value
  // too large for an int.
  if (settings.GFstep <= GfTolerance || span / settings.GFstep + 1 > kMaxRegularPoints) {
    FatalError("InitGf> Memory alloc fails. GFstep=%g is too small: the grid may have up to %d points.",
               settings.GFstep, kMaxRegularPoints);
  }
  // The cast rounds down, so the grid ends at or below GFsmax: 0 to 10 by 0.3 gives 34 points, the
  // last at 9.9.
  return even_points(settings.GFsmin, settings.GFstep, static_cast<int>(span / settings.GFstep + 1));
}

void InitGf(const Settings& settings, const IntTable& table, Molecule& mol) {
  InitGf(mol, MakeGrid(settings, table));
  // Must follow the call, which replaces the whole of `mol.gf`.
  mol.gf.Step = settings.GFstep;
}

// Everything is built in a local object and moved in last, so the molecule keeps its old
// g-functions until the checks have passed.
void InitGf(Molecule& mol, std::vector<double> grid) {
  GFunctions gf;
  gf.GfS = std::move(grid);
  gf.GfIat.resize(gf.GfS.size());

  const std::vector<KindPair> pairs = KindPairs(mol);
  if (pairs.empty()) FatalError("Could't init G-functions! (Nterms=%d)", Count(pairs));
  if (Count(gf.GfS) < 2) FatalError("Could't init G-functions! (Npoints=%d)", Count(gf.GfS));
  // Dividing the limit, a double, avoids a product of two ints that could overflow.
  if (Count(gf.GfS) > kMaxGfValues / Count(pairs)) {
    FatalError("Error while init G-functions! (mem alloc fails)");
  }
  const CubicSpline zero = {gf.GfS, gf.GfIat, gf.GfIat};
  for (const auto& [i, k] : pairs) {
    gf.GfTerms.push_back({mol.formulaItems[i].sym, mol.formulaItems[k].sym, zero});
  }
  mol.gf = std::move(gf);
}

// Works in two passes, since each g-function is divided by the Iat of all atoms: the first sums
// Iat and keeps the amplitudes of each kind, the second combines them by pairs.
void IatCalc(Molecule& mol, double U) {
  if (!IsUsableVoltage(U)) FatalError("Iat> incorrect U.");
  GFunctions& gf = mol.gf;
  std::ranges::fill(gf.GfIat, 0);
  std::vector<AtomicScattering> kinds;
  for (const FormulaEntry& kind : mol.formulaItems) {
    PausePoint();
    kinds.push_back(InterpolateScattering(kind.Z, U, gf.GfS));
    AddAtomicIntensity(gf, kinds.back(), kind.count);
  }
  const std::vector<KindPair> pairs = KindPairs(mol);
  // Catches a molecule without InitGf, or one whose formula has since gained or lost pairs. The
  // loop below matches pairs and terms by index.
  if (pairs.size() != gf.GfTerms.size()) {
    FatalError("Insufficient number of g-functions for %s ", mol.name.c_str());
  }
  for (int t = 0; t < Count(pairs); ++t) {
    gf.GfTerms[t].g = PairFunction(gf, kinds[pairs[t].first], kinds[pairs[t].second]);
  }
}

// Looks only at the ends of the grid, which suffices because it ascends.
void GfCheck(Report& report, const Molecule& mol) {
  const GFunctions& gf = mol.gf;
  CheckGridValue("Smin", gf.GfS.front());
  CheckGridValue("Smax", gf.GfS.back());
  CheckGridValue("Step", gf.Step);
  for (const GfTerm& term : gf.GfTerms) CheckTerm(report, term);
  if (!all_finite(gf.GfIat)) FatalError("Iat> The atomic intensity overflows: an s is too close to 0.");
}

void GfCalculate(Report& report, const Settings& settings, const IntTable& table, Molecules& molecules,
                 Molecule& mol, double lambda) {
  const Stopwatch watch;
  report.Screen("Calculating g-functions for %s....", mol.name.c_str());
  report.OutPrint("Calculating g-functions for %s.\n", mol.name.c_str());
  // Comes before anything in `mol` is changed.
  const double U = CheckedVoltage(lambda);
  report.OutPrint("  Lambda=%f\n", lambda);
  report.OutPrint("  U=%f kV \n", U);
  WarnOfMissingData(report, mol);

  // Has to be read before InitGf, which fills GfTerms in any case.
  const bool wasInUse = !mol.gf.GfTerms.empty() && !mol.atoms.empty();
  InitGf(settings, table, mol);
  IatCalc(mol, U);
  GfCheck(report, mol);
  if (wasInUse) report.OutPrint("ChkGF> Warn!\n");

  GdynAfterGf(report, MolParent(molecules, mol));
  ReportOk(report, watch);
}

}  // namespace gado
