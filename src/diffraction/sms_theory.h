#pragma once

#include <vector>

#include "base/report.h"
#include "base/workers.h"
#include "diffraction/curves.h"
#include "diffraction/g_lookup.h"
#include "molecule/registry.h"

// The theoretical molecular intensity sM(s): the sum over the terms of a molecule, over the pseudoconformers
// by their populations and over the molecules of a mixture by their mole fractions. Each routine gives a
// value for every point of `s`.

namespace gado {

/// Brings the terms of every molecule up to date with its geometry. Fatal if one lacks geometry or
/// amplitudes.
void SmsUpdateTerms(Report& report, Molecules& molecules);

/// sM(s) of one molecule, without its mole fraction, from its terms as they are. It takes any s, best a few
/// thousand at a time. Workers may call it.
std::vector<double> GintMolSMSSpline(Values s, const Molecule& mol);

/// sM(s) of the mixture at any s, by GintMolSMSSpline.
std::vector<double> SmsMixtureSpline(Values s, const Molecules& molecules);

/// Updates the terms and gives sM(s) of the mixture at grid points. A value that is not finite is fatal.
std::vector<double> SmsTheory(Report& report, Molecules& molecules, Values s);

/// The same into the curve's sMth.
void SmsCurveTheory(Report& report, Molecules& molecules, IntCurve& curve);

/// A static record and its share in the sample.
struct Scatterer {
  const Molecule* record = nullptr;
  int molecule = 0;       // the job molecule that it is or belongs to
  double population = 1;  // within that molecule
  double weight = 1;      // mole fraction times population
};

/// The static records of all molecules, in the order of ForEachStatic.
std::vector<Scatterer> Scatterers(const Molecules& molecules);

/// Points at which sM(s) is needed again and again, with the g-functions looked up once.
struct SmsPoints {
  std::vector<double> s;
  std::vector<GfSamples> g;  // for each of Scatterers()
};

/// The molecules must have their terms, and every s must be a grid point of each.
SmsPoints PrepareSmsPoints(const Molecules& molecules, Values s);

/// SmsTheory at such points, spread over the workers. Values that are not finite are the caller's to judge.
std::vector<double> SmsPartitionTheory(Report& report, const Workers& workers, Molecules& molecules,
                                       const SmsPoints& points);

}  // namespace gado
