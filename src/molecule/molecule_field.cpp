/*
 * Reads the records of the job's molecules and, by recursion, those of their pseudoconformers and
 * isotopomers. For each name, MolReadField applies the keys of its field and MolPostRead then
 * parses the formula, creates the child records and sends them through MolReadField again. A
 * single Reading goes along with the whole walk and carries the chain of ancestors and the count
 * of child records. The amounts are normalised once all molecules are read.
 */
#include "molecule/molecule_field.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "base/keys.h"
#include "base/pause.h"
#include "molecule/formula.h"
#include "molecule/potential.h"

namespace gado {
namespace {

/// Of pseudoconformers and isotopomers in a job, and of the levels on which they hold others.
constexpr int kMaxChildRecords = 10000;
constexpr int kMaxNesting = 32;

/// The report names the coefficients of a relaxation polynomial a to z.
constexpr KeyRange kRelaxCoefs = {.low = 1, .high = 26};
constexpr KeyRange kPotCoefs = {.low = 1, .high = kMaxPotCoefs};

/// Errors whose weight 1 / error^2 is finite.
constexpr KeyRange kRotErrors = {.low = 1e-150};

constexpr KeyWord<GedModel> kModels[] = {{"static", GedModel::Static}, {"dynamic", GedModel::Dynamic}};
constexpr KeyWord<PotKind> kPotKinds[] = {
    {"Fur1", PotKind::Fur1}, {"Fur2", PotKind::Fur2}, {"Spline", PotKind::Spline}};

/// The first word after the key that is no number. It is taken from the text of the line, since the tokens
/// of a key line are cut short and a long formula would lose atoms without a word.
void FormulaKey(const KeyLine& line, Molecule& mol) {
  const auto isWord = [](const std::string& token) { return !IsInt(token) && !IsReal(token); };
  const std::vector<std::string> tokens = Split(line.text);
  const auto key = std::ranges::find_if(tokens, isWord);
  // Of the tokens formula, 12 and CH4, the first is the key, the number is passed over and CH4 is
  // the value. Without any word there is no key to step past, so the search ends at once.
  const auto value = key == tokens.end() ? key : std::find_if(std::next(key), tokens.end(), isWord);
  if (value == tokens.end()) {
    line.Missing("string");
  } else {
    mol.formula = *value;
  }
}

// One function for each axis, so that the table of keys can name it directly; 0, 1 and 2 stand for
// A, B and C. The value must be positive because a measured constant of 0 means that none is
// given.
template <int axis>
void ExpRotKey(const KeyLine& line, Molecule& mol) {
  RealKey<&RotConstant::measured, kPositive>(line, mol.rot[axis]);
}

template <int axis>
void DeRotKey(const KeyLine& line, Molecule& mol) {
  RealKey<&RotConstant::correction, kAnyValue>(line, mol.rot[axis]);
}

template <int axis>
void ErrRotKey(const KeyLine& line, Molecule& mol) {
  // An error of 0.5 gives a weight of 4. The smallest error allowed, 1e-150, gives 1e300, which a
  // double still holds.
  if (const auto error = line.Real(kRotErrors)) mol.rot[axis].weight = 1 / (*error * *error);
}

// Keys that a field leaves out keep the value the record already has, either its default or what
// MakePseudoconformers or MakeChildren put there. The key pcnum takes positive numbers only, since
// 0 is kept for "just the named ones".
constexpr Key<Molecule> kMoleculeKeys[] = {
    {"formula", FormulaKey},
    {"amount", RealKey<&Molecule::amount, kZeroToOne>},
    {"varx", IntKey<&Molecule::varx, kNotNegative>},
    {"SpinMult", IntKey<&Molecule::SpinMult, kPositive>},

    {"gedmodel", WordKey<&Molecule::gedmodel, kModels>},
    {"psconfs", [](const KeyLine& line, Molecule& mol) { line.AppendNames(mol.psconfs, "mols"); }},
    {"pcnum", IntKey<&Molecule::pcnum, kPositive>},
    {"sing", IntKey<&Molecule::sing, kPositive>},
    {"allsing", IntKey<&Molecule::allsing, kPositive>},
    {"DynRelaxPln", IntKey<&Molecule::DynRelaxPln, kRelaxCoefs>},
    {"PotType", WordKey<&Molecule::PotType, kPotKinds>},
    {"PotCoefNum", IntKey<&Molecule::PotCoefNum, kPotCoefs>},

    {"isotopmols", [](const KeyLine& line, Molecule& mol) { line.AppendNames(mol.isotopmols, "mols"); }},
    {"ExpRotA", ExpRotKey<0>},
    {"ExpRotB", ExpRotKey<1>},
    {"ExpRotC", ExpRotKey<2>},
    {"DeRotA", DeRotKey<0>},
    {"DeRotB", DeRotKey<1>},
    {"DeRotC", DeRotKey<2>},
    {"ErrRotA", ErrRotKey<0>},
    {"ErrRotB", ErrRotKey<1>},
    {"ErrRotC", ErrRotKey<2>},
};

/// The names once each. A name given twice would make a second record that no command could reach.
std::vector<std::string> DistinctNames(Report& report, const char* key,
                                       const std::vector<std::string>& names) {
  // The first mention of a name keeps its place, so the records come in the order of the input.
  // The search is linear for each name.
  std::vector<std::string> distinct;
  for (const std::string& name : names) {
    if (std::ranges::find(distinct, name) == distinct.end()) {
      distinct.push_back(name);
    } else {
      report.OutPrint("Warning! Molecule %s is named twice in [%s]. The second is ignored.\n", name.c_str(),
                      key);
    }
  }
  return distinct;
}

/// The walk through the fields of the molecules and of the records that they name.
struct Reading {
  Report& report;
  const std::string& path;
  std::vector<std::string> ancestors = {};  // of the record being read
  // Grows over all molecules and levels and is never lowered, so the limit holds for the job as a
  // whole.
  int childRecords = 0;
};

// Declared ahead because the calls form a circle: MolReadField, MolPostRead and ReadChildren lead
// back to it.
void MolReadField(Reading& reading, Molecule& mol);

/// Records with the parent's formula: those of the names, and nameless ones up to `total`.
Molecules MakeChildren(Reading& reading, const Molecule& parent, const std::vector<std::string>& names,
                       int total, MolKind kind) {
  // Compared with what is left, since adding a huge `total` to the count could overflow. With 9990
  // records made, a request for 20 fails against the remaining 10. The test has to come before the
  // records are allocated.
  if (total > kMaxChildRecords - reading.childRecords) {
    FatalError("%s> Asks for %d pseudoconformers or isotopomers; a job holds at most %d in all. \n",
               parent.name.c_str(), total, kMaxChildRecords);
  }
  // The parent is not yet among the ancestors here: a molecule of the job creates its children
  // with the list still empty.
  if (Count(reading.ancestors) >= kMaxNesting) {
    FatalError("%s> Pseudoconformers and isotopomers nest deeper than %d levels. \n", parent.name.c_str(),
               kMaxNesting);
  }
  reading.childRecords += total;
  Molecule child;
  child.kind = kind;
  child.formula = parent.formula;
  // Parsed once and copied to all children. A child with a field of its own is parsed again after
  // its keys, which may change the formula; for a nameless one this is the only time.
  MolParseFormula(child);
  Molecules children(total, child);
  // Needs `total` to be at least the number of names. MakePseudoconformers checks that, and
  // isotopomers pass the number of names itself.
  for (int k = 0; k < Count(names); ++k) children[k].name = names[k];
  return children;
}

void ReadChildren(Reading& reading, const Molecule& parent, std::span<Molecule> children) {
  // The parent goes on the list before its children are compared with it, so a record that names
  // itself is caught as well as a longer circle. Popping it at the end lets the same name appear
  // again in another branch.
  reading.ancestors.push_back(parent.name);
  reading.report.Screen("\n");
  for (Molecule& child : children) {
    if (std::ranges::find(reading.ancestors, child.name) != reading.ancestors.end()) {
      FatalError("%s> Molecule %s can't be its own pseudoconformer or isotopomer. \n", parent.name.c_str(),
                 child.name.c_str());
    }
    reading.report.Screen("  ");
    MolReadField(reading, child);
  }
  reading.report.Screen("...");
  reading.ancestors.pop_back();
}

void MakePseudoconformers(Reading& reading, Molecule& mol) {
  const int named = Count(mol.psconfs);
  if (named == 0) FatalError("%s> No base pseudoconformers found. \n", mol.name.c_str());
  // From here on pcnum is the true number of records, named and extra together.
  if (mol.pcnum == 0) mol.pcnum = named;
  if (mol.pcnum < named) FatalError("%s> Bad number of pseudoconformers %d \n", mol.name.c_str(), mol.pcnum);

  mol.ps = MakeChildren(reading, mol, mol.psconfs, mol.pcnum, MolKind::NamedPseudoconformer);
  // Set before the fields are read, so the keys sing and ErrRotA to ErrRotC of a pseudoconformer
  // can replace these values. Until an error is given, its rotational constants have no weight.
  for (Molecule& pseudoconformer : mol.ps) {
    pseudoconformer.sing = mol.allsing;
    for (RotConstant& constant : pseudoconformer.rot) constant.weight = 0;
  }
  // With 3 names and pcnum = 5, a molecule M gets the extra records M_addpsc4 and M_addpsc5.
  for (int k = named; k < mol.pcnum; ++k) {
    mol.ps[k].kind = MolKind::ExtraPseudoconformer;
    mol.ps[k].name = Format("%s_addpsc%d", mol.name.c_str(), k + 1);
  }
  // Only the named records have fields to read; the extra ones stay as they were made.
  ReadChildren(reading, mol, std::span(mol.ps).first(named));
}

void MolPostRead(Reading& reading, Molecule& mol) {
  // Waits until all keys are applied, since the formula may come from the record's own field or
  // from its parent.
  MolParseFormula(mol);
  // Without the key gedmodel the pseudoconformers would be read and then never used.
  if (!MolIsDynamic(mol) && !mol.psconfs.empty()) {
    FatalError("%s> A static molecule has no pseudoconformers: set gedmodel = dynamic or drop psconfs. \n",
               mol.name.c_str());
  }
  // Has to come before the children are made, since the length of the list decides how many there
  // are.
  mol.psconfs = DistinctNames(reading.report, "psconfs", mol.psconfs);
  mol.isotopmols = DistinctNames(reading.report, "isotopmols", mol.isotopmols);
  // This runs for child records too, so a pseudoconformer or an isotopomer may have children of
  // its own.
  if (MolIsDynamic(mol)) MakePseudoconformers(reading, mol);
  if (mol.isotopmols.empty()) return;
  mol.isotopomers = MakeChildren(reading, mol, mol.isotopmols, Count(mol.isotopmols), MolKind::Isotopomer);
  ReadChildren(reading, mol, mol.isotopomers);
}

void ReadKeys(Report& report, const FieldSource& source, Molecule& mol) {
  FieldReader field(report, source);
  ForEachKeyLine(report, field, "Error reading Mol field (ret=%d) str: %10s ...\n",
                 [&](const KeyLine& line) { return ApplyKey(kMoleculeKeys, line, mol); });
}

void MolReadField(Reading& reading, Molecule& mol) {
  PausePoint();
  Report& report = reading.report;
  report.OutPrint("  Reading %s information field.\n", mol.name.c_str());
  report.Screen("Reading %s information field....", mol.name.c_str());
  report.ShowCoolChar(Report::CoolChar::Restart);
  ReadKeys(report, NamedField(reading.path, mol.name), mol);
  // Needs the finished keys: gedmodel, psconfs, pcnum and isotopmols decide which children are
  // made.
  MolPostRead(reading, mol);
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("Ok\n");
}

}  // namespace

Molecules ReadMolecules(Report& report, const std::string& path, const std::vector<std::string>& listed) {
  const std::vector<std::string> names = DistinctNames(report, "molecules", listed);
  // Shared by all molecules of the list, so that the limit on child records covers them together.
  Reading reading{report, path};
  Molecules molecules(names.size());
  for (int k = 0; k < Count(names); ++k) {
    molecules[k].name = names[k];
    MolReadField(reading, molecules[k]);
  }
  // Comes after the loop because it takes the whole list, with each amount already read.
  MolNormAmounts(molecules);
  return molecules;
}

}  // namespace gado
