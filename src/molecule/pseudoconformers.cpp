/*
 * Builds the data of a dynamic molecule's extra pseudoconformers from the named ones: geometry,
 * term values and g-functions. Each public step does its work only once all named records have
 * that kind of data, so earlier calls pass without effect. Geometry has to precede the term
 * values, because it gives the extra records the places on the non-rigid coordinate at which the
 * fitted polynomials are evaluated. Fits and groups go by index, so the order of parameters and
 * terms in the first record is checked against or imposed on the others beforehand.
 */
#include "molecule/pseudoconformers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "base/pause.h"
#include "molecule/placement.h"
#include "molecule/populations.h"
#include "molecule/pseudoconformer_places.h"
#include "molecule/terms.h"
#include "numeric/svd.h"

namespace gado {
namespace {

constexpr int kRuleLength = 67;

/// For the geometries of all extra pseudoconformers of a molecule; as much for their terms and g-functions.
constexpr double kMaxCopyBytes = 4e8;

bool IsDynamic(const Molecule* parent) { return parent && MolIsDynamic(*parent); }
// Like the two tests below, this looks at the named records only. The extra ones get their data
// from the step that the test releases, so waiting for them would block it for good.
bool MolAllPcGeomReady(Molecule& mol) { return std::ranges::all_of(NamedPs(mol), MolHasZMatrix); }
bool MolAllPcAmplReady(Molecule& mol) { return std::ranges::all_of(NamedPs(mol), &Molecule::hasAmplitudes); }
bool MolAllPcGfReady(Molecule& mol) { return std::ranges::all_of(NamedPs(mol), MolHasGf); }

// Called before any copy is made, so that too large a job ends with a message and not in a failed
// allocation. The product is formed in double, where it cannot wrap around as an integer could.
// Without extra records it is 0 and passes.
void RequireRoomForCopies(Molecule& mol, std::size_t bytesEach) {
  if (static_cast<double>(bytesEach) * Count(ExtraPs(mol)) <= kMaxCopyBytes) return;
  FatalError("%s> Memory alloc error. %d pseudoconformers of this size are too many. \n", mol.name.c_str(),
             mol.pcnum);
}

// `DynRelaxPln` counts the coefficients, so the power is one less: 3 prints "PlnPower = 2" and "a+
// b*x^1+ c*x^2".
void ReportPolynomialForm(Report& report, const Molecule& mol) {
  report.Rule(kRuleLength);
  report.OutPrint("PlnPower = %d \n", mol.DynRelaxPln - 1);
  report.OutPrint("a");
  for (int k = 1; k < mol.DynRelaxPln; ++k) report.OutPrint("+ %c*x^%d", 'a' + k, k);
  report.OutPrint(" \n");
}

/// Fits a polynomial in the non-rigid coordinate to one quantity of the named pseudoconformers, reports it,
/// and gives the extra ones their values from it.
void Interpolate(Report& report, Molecule& mol, const std::string& label,
                 const std::function<double&(Molecule&)>& quantity) {
  PausePoint();
  std::vector<double> x, y;
  for (Molecule& named : NamedPs(mol)) {
    x.push_back(GdynGetCoord(named));
    y.push_back(quantity(named));
  }
  // The named records alone supply the data points. Each extra one must have its coordinate by
  // now, since the last line of this function evaluates the fit there.
  const PolynomialFit fit = svdfit_polynomial(x, y, mol.DynRelaxPln);
  if (!std::isfinite(fit.inU.chisq)) {
    FatalError("%s> Values of %s are too large to interpolate. \n", mol.name.c_str(), label.c_str());
  }
  report.OutPrint("%s:[err %1.3e] => ", label.c_str(), fit.inU.chisq);
  for (const double coefficient : fit.InX()) report.Write("% f ", coefficient);
  report.Write(" \n");
  // `quantity` returns a reference, so the function that picked the value out of a named record
  // also says where to store it in an extra one.
  for (Molecule& extra : ExtraPs(mol)) quantity(extra) = fit(GdynGetCoord(extra));
}

// A Cartesian parameter does not count even if it is in the non-rigid group. A molecule whose only
// parameters of that group are Cartesian is therefore refused by `GdynAddPsInitGeom`.
bool IsNonRigid(PrmType type, const ZmParam& param) {
  return type != PrmType::Cart && param.group == kNonRigidGroup;
}

bool HasNonRigidCoord(const ZMatrix& zm) {
  return std::ranges::any_of(kZmClasses, [&](PrmType type) {
    return std::ranges::any_of(zm.Params(type),
                               [&](const ZmParam& param) { return IsNonRigid(type, param); });
  });
}

// The order matters: the same elements in another sequence are not the same, nor are lists of
// different length.
bool SameElements(const Molecule& a, const Molecule& b) {
  return std::ranges::equal(a.atoms, b.atoms, {}, &Atom::Z, &Atom::Z);
}

/// Whether the same parameters place the same atom. Signs may differ.
bool SameLine(const ZmLine& a, const ZmLine& b) {
  const auto meaning = [](const ZmSlot& slot) { return std::tuple(slot.atom, slot.type, slot.par); };
  return a.atom == b.atom && std::ranges::equal(a.slots, b.slots, {}, meaning, meaning);
}

/// Groups are shared by the position of a parameter. Interpolation also needs it to mean the same in all.
bool SameShape(const Molecule& a, const Molecule& b, bool interpolated) {
  // Equal counts in each class are what makes it valid to index one record's parameters with the
  // other's k. The lines are compared only if values will be interpolated; for sharing groups the
  // counts are enough.
  const auto sameCount = [&](PrmType type) { return a.zm.Params(type).size() == b.zm.Params(type).size(); };
  return SameElements(a, b) && std::ranges::all_of(kZmClasses, sameCount) &&
         (!interpolated || std::ranges::equal(a.zm.lines, b.zm.lines, SameLine));
}

void AlignZmGroups(Molecule& mol) {
  const Molecule& first = mol.ps.front();
  for (Molecule& named : NamedPs(mol).subspan(1)) {
    if (!SameShape(first, named, !ExtraPs(mol).empty())) {
      FatalError("%s> Z-matrices of pseudoconformers %s and %s differ in their atoms or parameters. \n",
                 mol.name.c_str(), first.name.c_str(), named.name.c_str());
    }
    // The groups of the first replace whatever the others had. The index k is valid in both lists
    // because `SameShape` has compared their sizes.
    for (const PrmType type : kZmClasses) {
      std::vector<ZmParam>& params = named.zm.Params(type);
      for (int k = 0; k < Count(params); ++k) params[k].group = first.zm.Params(type)[k].group;
    }
  }
}

void CopyZMatrix(const Molecule& first, Molecule& extra) {
  // Atoms equal to the first's are accepted, so the step can run again on records that it filled
  // before.
  if (!extra.atoms.empty() && !SameElements(first, extra)) {
    FatalError("Additional pseudoconformer %s has been given atoms of its own. \n", extra.name.c_str());
  }
  extra.formulaItems = first.formulaItems;
  extra.nReal = first.nReal;
  extra.atoms = first.atoms;
  extra.zm = first.zm;
  for (const PrmType type : kZmClasses) {
    // The copy brings along the first's sigma, which belongs to the first's own value and not to
    // one that is placed or interpolated.
    for (ZmParam& param : extra.zm.Params(type)) param.sigma = 0;
  }
  // The copied atoms still lie where the first has them, while the parameters are about to change.
  extra.coordsOutdated = true;
}

void GdynStructPolynoms(Report& report, Molecule& mol) {
  report.OutPrint(" \n");
  report.OutPrint("%s> Structural polynoms for additional pseudoconformers:\n", mol.name.c_str());
  ReportPolynomialForm(report, mol);
  for (const PrmType type : kZmClasses) {
    const std::vector<ZmParam>& params = mol.ps.front().zm.Params(type);
    for (int k = 0; k < Count(params); ++k) {
      // The coordinate has its places already. A Cartesian coordinate of its group is no coordinate of the
      // motion, and keeps the value of the first.
      if (params[k].group == kNonRigidGroup) continue;
      // The index k picks the same parameter in each record, which `AlignZmGroups` has made sure
      // of for the named ones and the copy for the extra ones.
      Interpolate(report, mol, Format("%10s", params[k].name.c_str()),
                  [&](Molecule& record) -> double& { return record.zm.Params(type)[k].value; });
    }
  }
  report.Rule(kRuleLength);
}

void GdynAddPsInitGeom(Report& report, Molecule& mol) {
  const bool hasExtra = !ExtraPs(mol).empty();
  if (hasExtra) report.OutPrint("\n Init geometry of additional pseudoconformers...\n");
  // Required even without extra records, since the named ones are placed along this coordinate as
  // well.
  if (!HasNonRigidCoord(mol.ps.front().zm)) FatalError("Non-Rigid coordinate not found!");
  AlignZmGroups(mol);
  if (!hasExtra) return;
  RequireRoomForCopies(mol,
                       mol.ps.front().atoms.size() * (sizeof(Atom) + sizeof(ZmLine) + 3 * sizeof(ZmParam)));
  // The order of these four steps is fixed. The copy creates the parameters, `SetDinamicCoord`
  // writes the coordinate into them, the polynomials are evaluated at that coordinate, and
  // `MolSpesr` needs the finished parameters.
  for (Molecule& extra : ExtraPs(mol)) CopyZMatrix(mol.ps.front(), extra);
  SetDinamicCoord(report, mol);
  GdynStructPolynoms(report, mol);
  for (Molecule& extra : ExtraPs(mol)) MolSpesr(report, extra);
  report.OutPrint("Init geometry of additional pseudoconformers.Ok\n");
}

/// Gives a record the pairs of the first in its order and with its groups. The record keeps its own values
/// for a pair, if it has any.
void AlignTerms(const Molecule& first, Molecule& record) {
  std::vector<GedTerm> terms;
  // The result has exactly the pairs of the first: one that the record lacks is added with default
  // values, and one that only the record has is dropped.
  for (const GedTerm& model : first.terms) {
    const int own = GtermIndex(record, model.i, model.j);
    GedTerm& term = terms.emplace_back(own < 0 ? GedTerm{.i = model.i, .j = model.j} : record.terms[own]);
    term.Gr = model.Gr;
    term.Gu = model.Gu;
  }
  // Replaced only after the loop, because `GtermIndex` still searches the record there. With the
  // order now equal, the first's index fits this record too.
  record.terms = std::move(terms);
  record.termIndex = first.termIndex;
}

void GdynVibrPolynoms(Report& report, Molecule& mol) {
  constexpr std::pair<const char*, double GedTerm::*> kQuantities[] = {
      {"Ampl", &GedTerm::l}, {"Corr", &GedTerm::corr}, {"Asym", &GedTerm::a}};
  report.OutPrint(" \n");
  report.OutPrint("Vibrational polynoms for additional pseudoconformers:\n");
  ReportPolynomialForm(report, mol);
  for (const auto& quantity : kQuantities) {
    // The report numbers terms from 1, so k = 0 of the first quantity is labelled "[Ampl   1]".
    for (int k = 0; k < Count(mol.ps.front().terms); ++k) {
      Interpolate(report, mol, Format("[%s%4d]", quantity.first, k + 1),
                  [&](Molecule& record) -> double& { return record.terms[k].*quantity.second; });
    }
  }
  report.Rule(kRuleLength);
}

void GedDynVibr(Report& report, Molecule& mol) {
  const bool hasExtra = !ExtraPs(mol).empty();
  if (hasExtra) report.OutPrint("\n Init vibro.info of additional pseudoconformers...\n");
  // Amplitudes may arrive before the Z-matrices. The job ends then, because the fits would have no
  // coordinate to work with.
  if (!MolAllPcGeomReady(mol)) {
    FatalError("GedDynVibr> The geomery for all pseudoconformes of (%s) is not initialized.",
               mol.name.c_str());
  }
  const Molecule& first = mol.ps.front();
  RequireRoomForCopies(mol, first.terms.size() * sizeof(GedTerm) + first.termIndex.size() * sizeof(int));
  // Runs over named and extra records alike, and also when there are no extra ones, so that all of
  // them share one order of terms.
  for (Molecule& record : std::span(mol.ps).subspan(1)) AlignTerms(first, record);
  if (!hasExtra) return;
  GdynVibrPolynoms(report, mol);
  for (Molecule& extra : ExtraPs(mol)) extra.hasAmplitudes = extra.distancesOutdated = true;
  report.OutPrint("Init vibro.info of additional pseudoconformers.Ok\n");
}

void GdynAddPsInitGf(Report& report, Molecule& mol) {
  if (ExtraPs(mol).empty()) return;
  const GFunctions& gf = mol.ps.front().gf;
  report.OutPrint("\n Init g-functions of additional pseudoconformers...\n");
  report.OutPrint(" Copy %d g-functions for each additional pseudoconformer. \n", Count(gf.GfTerms));
  // An estimate of the tables: 10 g-functions over 500 entries of `GfS` come to 32 * 500 * 8 =
  // 128000 bytes for each extra record.
  RequireRoomForCopies(mol, (2 + 3 * gf.GfTerms.size()) * gf.GfS.size() * sizeof(double));
  // Nothing is fitted here, so the g-functions do not depend on where the record lies along the
  // coordinate.
  for (Molecule& extra : ExtraPs(mol)) extra.gf = gf;
  report.OutPrint("Init g-functions of additional pseudoconformers.Ok\n\n");
}

}  // namespace

void GdynAfterZMatrix(Report& report, const Settings& settings, Molecule* parent) {
  if (!IsDynamic(parent) || !MolAllPcGeomReady(*parent)) return;
  GdynAddPsInitGeom(report, *parent);
  // Comes after the geometry step, so that the extra records have their places when the
  // populations are computed.
  PcBoltzmann(settings, *parent);
}

void GdynAfterAmplitudes(Report& report, Molecule* parent) {
  if (IsDynamic(parent) && MolAllPcAmplReady(*parent)) GedDynVibr(report, *parent);
}

void GdynAfterGf(Report& report, Molecule* parent) {
  if (IsDynamic(parent) && MolAllPcGfReady(*parent)) GdynAddPsInitGf(report, *parent);
}

}  // namespace gado
