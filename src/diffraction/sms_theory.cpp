/*
 * Sums the terms of all static records into sM(s) along two routes. One looks the g-functions up
 * by spline at arbitrary s and takes the terms as they stand. The other samples them once at grid
 * points and reuses the samples while the terms are recalculated. Both first flatten the molecules
 * into a weighted list of static records. The position in that list ties a record to its samples,
 * so the records and their terms must keep their order between PrepareSmsPoints and
 * SmsPartitionTheory.
 */
#include "diffraction/sms_theory.h"

#include <cmath>

#include "base/count.h"
#include "base/fatal_error.h"
#include "diffraction/sms_kernel.h"
#include "molecule/terms.h"

namespace gado {
namespace {

/// Points are independent, so workers share them out and no partial sums need adding. This many keep the
/// kernel's start-up small and still give every worker a part of two curves.
constexpr int kPointsPerBlock = 40;

// Descends through the pseudoconformers and multiplies their amounts until it meets records that
// are not dynamic. With mole fraction 0.5, a pseudoconformer of amount 0.2 gets population 0.2 and
// weight 0.1. The list holds pointers into the molecules, so they must outlive it and stay in
// place.
void AddScatterers(std::vector<Scatterer>& list, const Molecule& mol, int molecule, double population,
                   double moleFraction) {
  if (!MolIsDynamic(mol)) return list.push_back({&mol, molecule, population, moleFraction * population});
  for (const Molecule& ps : mol.ps) AddScatterers(list, ps, molecule, population * ps.amount, moleFraction);
}

/// Adds the record's share at the points first, first + 1, ... of `s`, as many as `sum` holds.
void AddRecordSms(const Scatterer& scatterer, Values s, const GfSamples& g, int first,
                  std::span<double> sum) {
  const std::vector<GedTerm>& terms = scatterer.record->terms;
  // Term t goes with the samples at index t, so `g` must have been taken from this record's terms
  // in the same order.
  for (int t = 0; t < Count(terms); ++t) {
    AddTermSms(terms[t], scatterer.weight, s.subspan(first, sum.size()),
               g.OfTerm(t).subspan(first, sum.size()), sum);
  }
}

void RequireMolecules(const Molecules& molecules) {
  if (molecules.empty()) FatalError("sMs: None molecules for calc sMs!");
}

}  // namespace

void SmsUpdateTerms(Report& report, Molecules& molecules) {
  for (Molecule& mol : molecules) {
    MolCalcGedTerms(report, mol);
    TermChk(mol);
  }
}

std::vector<double> GintMolSMSSpline(Values s, const Molecule& mol) {
  std::vector<Scatterer> scatterers;
  // Mole fraction 1, because SmsMixtureSpline applies mol.amount itself.
  AddScatterers(scatterers, mol, 0, 1, 1);
  std::vector<double> sM(s.size());
  for (const Scatterer& scatterer : scatterers) {
    AddRecordSms(scatterer, s, GfSampleSpline(*scatterer.record, s), 0, sM);
  }
  return sM;
}

std::vector<double> SmsMixtureSpline(Values s, const Molecules& molecules) {
  std::vector<double> sM(s.size());
  for (const Molecule& mol : molecules) add_scaled(sM, mol.amount, GintMolSMSSpline(s, mol));
  return sM;
}

std::vector<double> SmsTheory(Report& report, Molecules& molecules, Values s) {
  if (molecules.empty()) FatalError("sM(s)> No molecules for calc sMs!");
  SmsUpdateTerms(report, molecules);
  // The samples are taken from the terms, so the update above must precede PrepareSmsPoints,
  // although SmsPartitionTheory updates the terms again.
  const std::vector<double> sM = SmsPartitionTheory(report, {}, molecules, PrepareSmsPoints(molecules, s));
  for (int p = 0; p < Count(s); ++p) {
    if (std::isfinite(sM[p])) continue;
    FatalError("sM(s)> The theory is not finite at s=%f. Look for absurd numbers in the terms.", s[p]);
  }
  return sM;
}

void SmsCurveTheory(Report& report, Molecules& molecules, IntCurve& curve) {
  RequireMolecules(molecules);
  curve.sMth = SmsTheory(report, molecules, curve.s);
}

std::vector<Scatterer> Scatterers(const Molecules& molecules) {
  std::vector<Scatterer> list;
  for (int m = 0; m < Count(molecules); ++m) AddScatterers(list, molecules[m], m, 1, molecules[m].amount);
  return list;
}

SmsPoints PrepareSmsPoints(const Molecules& molecules, Values s) {
  SmsPoints points = {{s.begin(), s.end()}, {}};
  for (const Scatterer& scatterer : Scatterers(molecules)) {
    points.g.push_back(GfSampleGrid(*scatterer.record, s));
  }
  return points;
}

std::vector<double> SmsPartitionTheory(Report& report, const Workers& workers, Molecules& molecules,
                                       const SmsPoints& points) {
  RequireMolecules(molecules);
  // Done before the blocks start, since the workers read the terms through the pointers in
  // `scatterers`.
  SmsUpdateTerms(report, molecules);
  const std::vector<Scatterer> scatterers = Scatterers(molecules);
  const Blocks blocks = {Count(points.s), kPointsPerBlock};
  std::vector<double> sM(points.s.size());
  RunBlocks(workers, blocks.Count(), [&](int block) {
    // Summed aside: neighbouring blocks of sM share cache lines.
    const int first = blocks.Begin(block);
    std::vector<double> sum(blocks.End(block) - first);
    // A point gets its records and terms in the same order whichever worker has it, which keeps
    // the rounding independent of the number of workers.
    for (int k = 0; k < Count(scatterers); ++k) {
      AddRecordSms(scatterers[k], points.s, points.g[k], first, sum);
    }
    std::ranges::copy(sum, sM.begin() + first);
  });
  return sM;
}

}  // namespace gado
