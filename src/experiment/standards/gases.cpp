/*
 * Holds the fixed distances of the two standard gases and computes their scattering for a curve.
 * StdScattering builds a molecule from the formula alone and has its g-functions made for the
 * curve's points and voltage. StdCalcSms then adds up one contribution for each row of the gas's
 * table.
 */
#include "experiment/standards/gases.h"

#include "base/fatal_error.h"
#include "diffraction/g_functions.h"
#include "diffraction/sms_kernel.h"
#include "molecule/formula.h"

namespace gado {
namespace {

// clang-format off
constexpr StdTerm kCCl4Terms[] = {
    {" C-Cl", 1.7657,  0.0486,  2.0,  4,  0},
    {"Cl-Cl", 2.8862,  0.0702,  0,    6,  1},
};

// The last column is an index into GfTerms, so it must agree with the order in which the
// molecule's g-functions are laid out.
constexpr StdTerm kC6H6Terms[] = {
    {" C-C ", 1.39766, 0.04635, 1.95, 6,  0},
    {"C..C ", 2.4187,  0.05517, 0,    6,  0},
    {"C..C ", 2.7922,  0.05899, 0,    3,  0},
    {" C-H ", 1.09557, 0.07705, 0.33, 6,  1},
    {"C..H ", 2.1586,  0.09984, 0,    12, 1},
    {"C..H ", 3.404,   0.09689, 0,    12, 1},
    {"C..H ", 3.8791,  0.09337, 0,    6,  1},
    {"H..H ", 2.4832,  0.15798, 0,    6,  2},
    {"H..H ", 4.3001,  0.13316, 0,    6,  2},
    {"H..H ", 4.9643,  0.11817, 0,    3,  2},
};
// clang-format on

constexpr bool CoversAllPairs(std::span<const StdTerm> terms, int atoms) {
  // Benzene's rows add up to 66 = 12 * 11 / 2 and those of CCl4 to 10 = 5 * 4 / 2. A wrong pair
  // count thus stops the build, though a wrong distance does not.
  int pairs = 0;
  for (const StdTerm& term : terms) pairs += term.pairs;
  return pairs == atoms * (atoms - 1) / 2;
}
static_assert(CoversAllPairs(kCCl4Terms, 5) && CoversAllPairs(kC6H6Terms, 12));

}  // namespace

std::span<const StdTerm> StdTerms(StandardGas gas) {
  if (gas == StandardGas::CCl4) return kCCl4Terms;
  return kC6H6Terms;
}

Molecule StdMolecule(StandardGas gas) {
  Molecule mol;
  mol.name = mol.formula = StandardName(gas);
  mol.kind = MolKind::Standard;
  MolParseFormula(mol);
  return mol;
}

// The sign is tested first, so no voltage is computed for a wavelength of 0 or less.
bool IsUsableWavelength(double lambda) { return lambda > 0 && IsUsableVoltage(AcceleratingVoltage(lambda)); }

GFunctions StdScattering(const IntCurve& curve) {
  if (!IsUsableWavelength(curve.Lambda)) FatalError("Std1> Bad U!!!");
  Molecule mol = StdMolecule(*curve.Std);
  InitGf(mol, curve.s);
  IatCalc(mol, AcceleratingVoltage(curve.Lambda));
  // A member of a local is not moved by a plain return, hence the explicit move.
  return std::move(mol.gf);
}

std::vector<double> StdCalcSms(IntCurve& curve) {
  GFunctions gf = StdScattering(curve);
  // AddTermSms adds to what is there, so the sums must start from 0 and have the size of the
  // points.
  curve.sMth.assign(curve.s.size(), 0);
  for (const StdTerm& term : StdTerms(*curve.Std)) {
    AddTermSms(term.AsGedTerm(), term.pairs, curve.s, gf.GfTerms[term.gTerm].g.y, curve.sMth);
  }
  return std::move(gf.GfIat);
}

}  // namespace gado
