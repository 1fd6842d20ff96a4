/*
 * Gathers the parameters that share a group number into the variables of a fit and carries results
 * back to them. The first member found makes the variable and gives its starting value; a later
 * pass links the other members, each with its offset from that value. The consistency check, the
 * errors and the covariance all go through these links, so the variables must be made first. Curve
 * scales have no links and are reached in the curve table instead.
 */
#include "refinement/variables.h"

#include <algorithm>

#include "molecule/parameters.h"

namespace gado {
namespace {

using enum PrmType;

/// A class of parameters that makes one variable of each group.
struct GroupedClass {
  PrmType type;
  // Printed before the parameter's number when its group already belongs to a variable of another
  // kind.
  const char* nameInConflict;
};

/// In the order of the variables.
constexpr GroupedClass kGroupedClasses[] = {
    {Bond, "Ra"},     {Angle, "Ang"},   {Dihedral, "F"},   {Cart, "Crt"},
    {Ra, "Term r_a"}, {Amplitude, "U"}, {PotCoeff, "Ptl"},
};

bool IsInternal(PrmType type) { return type == Bond || IsAngular(type); }
// Relies on the redundant types standing together in PrmType, from RedStretch to RedOop.
bool IsRedundant(PrmType type) { return type >= RedStretch && type <= RedOop; }

/// Angles and dihedrals may share a group.
bool MayShareGroup(PrmType a, PrmType b) { return a == b || (IsAngular(a) && IsAngular(b)); }

PrmType RedundantType(CoordType type) {
  // The array must follow the order of CoordType from Stretch on, as the distance from Stretch is
  // the index.
  constexpr PrmType kTypes[] = {RedStretch, RedBend, RedTorsion, RedOop};
  return kTypes[static_cast<int>(type) - static_cast<int>(CoordType::Stretch)];
}

/// The group of each parameter of a class; 0 for one that cannot be refined.
std::vector<int> GroupsOf(const Molecule& mol, PrmType type) {
  // The place in the returned list is the index by which MolQueryPrm finds the parameter, so
  // ungrouped ones are kept as 0 and not left out. Potential coefficients come from the molecule
  // itself, and only from a dynamic one; all else comes from its first static record.
  std::vector<int> groups;
  const Molecule& first = MolFirstStatic(mol);
  if (IsZmClass(type)) {
    for (const ZmParam& param : first.zm.Params(type)) groups.push_back(std::max(param.group, 0));
  } else if (type != PotCoeff) {
    for (const GedTerm& term : first.terms) groups.push_back(type == Ra ? term.Gr : term.Gu);
  } else if (MolIsDynamic(mol)) {
    for (const PotCoef& coef : mol.potCoefs) groups.push_back(coef.group);
  }
  return groups;
}

// Group 0 is refused even if the line names it. A line without numbers accepts each other group.
bool IsWanted(const JobString& line, int group) {
  return group != 0 && (line.ints.empty() || JobHasInt(group, line));
}

// Searches by number alone, over all types, so a bond in group 3 also meets a curve scale of group
// 3 and conflicts with it. The pointer leads into ctx.Vars and is invalid once a variable is
// added.
const MinVar* FindGroup(const MinContext& ctx, int group) {
  const auto found = std::ranges::find(ctx.Vars, group, &MinVar::Group);
  return found == ctx.Vars.end() ? nullptr : &*found;
}

void AddVariable(MinContext& ctx, PrmType type, int group, int molecule, int index) {
  const double value = MolQueryPrm(ctx.molecules[molecule], type, index);
  // The first link is the parameter itself, which is why AddLinks must pass over it.
  ctx.Vars.push_back({type, group, molecule, index, {{{molecule}, type, index}}, value});
}

/// Each curve has a variable of its own, whatever its group. A curve that does not exist is reported later.
void AddScales(MinContext& ctx, const JobString& line) {
  for (const CurveRef ref : line.curves) {
    // Whether the curve exists is tested first, as the group is read from its entry in the table.
    if (!ctx.table.Has(ref) || !IsWanted(line, ctx.table[ref].Group)) continue;
    // Here the two indices are those of the curve, not of a molecule and a parameter;
    // MinGetVarValue reads them the same way.
    ctx.Vars.push_back({Scale, ctx.table[ref].Group, ref.dist, ref.curve, {}, ctx.table[ref].Scale});
  }
}

void AddFractions(MinContext& ctx, const JobString& line) {
  for (int m = 0; m < Count(ctx.molecules); ++m) {
    // Fractions are not merged by group: two molecules with the same number get a variable each.
    if (IsWanted(line, ctx.molecules[m].varx)) AddVariable(ctx, Xmol, ctx.molecules[m].varx, m, 0);
  }
}

// With group 3 on a bond of molecules 0 and 1, molecule 0 makes the variable and molecule 1 only
// passes the test here; AddLinks ties it in later. An angle and a dihedral in one group make a
// single variable of type Angle, as angles are gone through first.
bool AddClass(Report& report, MinContext& ctx, const JobString& line, const GroupedClass& kind) {
  for (int m = 0; m < Count(ctx.molecules); ++m) {
    const std::vector<int> groups = GroupsOf(ctx.molecules[m], kind.type);
    for (int index = 0; index < Count(groups); ++index) {
      if (!IsWanted(line, groups[index])) continue;
      const MinVar* known = FindGroup(ctx, groups[index]);
      if (!known) {
        AddVariable(ctx, kind.type, groups[index], m, index);
      } else if (!MayShareGroup(known->Type, kind.type)) {
        const Molecule& owner = kind.type == PotCoeff ? ctx.molecules[m] : MolFirstStatic(ctx.molecules[m]);
        report.OutPrint("Min> Groups conflict: Mol %s, %s %d (Ptype=%d)\n", owner.name.c_str(),
                        kind.nameInConflict, index + 1, static_cast<int>(known->Type));
        return false;
      }
    }
  }
  return true;
}

bool AddRedundant(Report& report, MinContext& ctx, const JobString& line) {
  for (int m = 0; m < Count(ctx.molecules); ++m) {
    const Molecule& first = MolFirstStatic(ctx.molecules[m]);
    for (int index = 0; index < Count(first.redCoords); ++index) {
      const IntCoord& coord = first.redCoords[index];
      if (!IsWanted(line, coord.group)) continue;
      const MinVar* known = FindGroup(ctx, coord.group);
      if (!known) {
        // Stricter than for the grouped classes: the type must match exactly, so a bend and a
        // torsion cannot share a group.
        AddVariable(ctx, RedundantType(coord.type), coord.group, m, index);
      } else if (known->Type != RedundantType(coord.type)) {
        report.OutPrint("Min> Groups conflict: Mol %s, RED_... %d (Group=%d)\n", first.name.c_str(),
                        index + 1, coord.group);
        return false;
      }
    }
  }
  return true;
}

/// Links the other members of the variable's group in one record.
void AddLinks(const MinContext& ctx, RecordRef ref, MinVar& var) {
  const Molecule& record = ctx.Record(ref);
  for (const GroupedClass& kind : kGroupedClasses) {
    if (!MayShareGroup(var.Type, kind.type)) continue;
    const std::vector<int> groups = GroupsOf(record, kind.type);
    for (int index = 0; index < Count(groups); ++index) {
      // The variable's own parameter is linked already; a second link would list it twice. An
      // isotopomer's copy of it is another record and does get a link.
      const bool own = ref == RecordRef{var.K} && kind.type == var.Type && index == var.L;
      if (groups[index] != var.Group || own) continue;
      // The offset keeps the difference between members as it was at the start: with an initial
      // value of 1.40 and a member at 1.45 it is 0.05.
      var.moves.push_back({ref, kind.type, index, MolQueryPrm(record, kind.type, index) - var.Initial});
    }
  }
}

/// Only those follow the geometry that have a measured constant.
void AddIsotopomerLinks(const MinContext& ctx, MinVar& var) {
  const auto isMeasured = [](const RotConstant& constant) { return constant.measured != 0; };
  for (int m = 0; m < Count(ctx.molecules); ++m) {
    for (int k = 0; k < Count(ctx.molecules[m].isotopomers); ++k) {
      // One measured constant among those of the isotopomer is enough.
      if (std::ranges::any_of(ctx.Record({m, k}).rot, isMeasured)) AddLinks(ctx, {m, k}, var);
    }
  }
}

/// Two kinds of variables that one molecule cannot have together.
struct Inconsistency {
  bool (*isFirst)(PrmType);
  bool (*isSecond)(PrmType);
  // A format for two group numbers, that of the first kind and then that of the second.
  const char* message;
};

bool IsRa(PrmType type) { return type == Ra; }

constexpr Inconsistency kInconsistencies[] = {
    {IsRa, IsZmClass, "         r_a (group=%d) and z-matrix parameter (group=%d)\n"},
    {IsRedundant, IsInternal,
     "         Redundant geom.parameter (group=%d) and z-matrix parameter (group=%d)\n"},
    {IsRa, IsRedundant, "         r_a (group=%d) and redundant geom. parameter (group=%d)\n"},
};

/// The first variable of a kind that moves something in the job molecule.
const MinVar* FindMover(const MinContext& ctx, int molecule, bool (*isKind)(PrmType)) {
  // Goes by the links and not by the molecule that made the variable, since a group begun in
  // molecule 0 may also move molecule 1. Links to isotopomers do not count.
  const auto found = std::ranges::find_if(ctx.Vars, [&](const MinVar& var) {
    return isKind(var.Type) && std::ranges::count(var.moves, RecordRef{molecule}, &MinLink::record) > 0;
  });
  return found == ctx.Vars.end() ? nullptr : &*found;
}

}  // namespace

// Appends to ctx.Vars, which should be empty at the call, as variables already there would take
// part in the group search. After a conflict the variables made so far remain in it.
bool MinInitVars(Report& report, MinContext& ctx, const JobString& line) {
  if (ctx.functional.curves) AddScales(ctx, line);
  // A single molecule has no fraction to refine.
  if (Count(ctx.molecules) > 1) AddFractions(ctx, line);
  for (const GroupedClass& kind : kGroupedClasses) {
    if (!AddClass(report, ctx, line, kind)) return false;
  }
  if (!AddRedundant(report, ctx, line)) return false;

  // Links are made once all classes have passed without conflict, so a group cannot mix kinds
  // here.
  for (MinVar& var : ctx.Vars) {
    for (int m = 0; m < Count(ctx.molecules); ++m) AddLinks(ctx, {m}, var);
    // Isotopomers matter only through their rotational constants, which depend on the geometry;
    // amplitudes and the like are not linked to them.
    if (ctx.functional.rotConstants && IsZmClass(var.Type)) AddIsotopomerLinks(ctx, var);
  }
  if (ctx.Vars.empty()) report.OutPrint("Warning! No variables has been found.\n");
  return !ctx.Vars.empty();
}

// Needs the links that MinInitVars makes. Pairs are tried in the order of the table, each over all
// molecules, and the first hit ends the search.
bool MinChkPrmConsistency(Report& report, const MinContext& ctx) {
  for (const Inconsistency& pair : kInconsistencies) {
    for (int m = 0; m < Count(ctx.molecules); ++m) {
      const MinVar* first = FindMover(ctx, m, pair.isFirst);
      const MinVar* second = FindMover(ctx, m, pair.isSecond);
      if (!first || !second) continue;
      report.OutPrint("Warning! Molecule (%s) has inconsistent parameters: \n",
                      ctx.molecules[m].name.c_str());
      report.OutPrint(pair.message, first->Group, second->Group);
      return false;
    }
  }
  return true;
}

// Counts i from 0, unlike the vectors of the solvers. For a group the value is that of the member
// that made the variable.
double MinGetVarValue(const MinContext& ctx, int i) {
  const MinVar& var = ctx.Vars[i];
  if (var.Type == Scale) return ctx.table[{var.K, var.L}].Scale;
  return MolQueryPrm(ctx.molecules[var.K], var.Type, var.L);
}

// The sigmas count from 0 in the order of ctx.Vars. That of a curve scale is stored nowhere here,
// as it has no links.
void MinStoreSigmas(MinContext& ctx, Values sigmas) {
  for (int i = 0; i < ctx.VarCount(); ++i) {
    for (const MinLink& link : ctx.Vars[i].moves) {
      MolSetSigma(ctx.Record(link.record), link.Type, link.Index, sigmas[i]);
    }
  }
}

void MinStoreCovariance(MinContext& ctx, const std::optional<Matrix>& covariance) {
  std::vector<int> geometric;
  for (int i = 0; i < ctx.VarCount(); ++i) {
    // Only z-matrix variables count as geometry here; a record that none of them moves is left
    // untouched.
    if (IsZmClass(ctx.Vars[i].Type)) geometric.push_back(i);
  }
  std::optional<GroupCovariance> found;
  if (covariance && !geometric.empty()) {
    const int count = Count(geometric);
    found.emplace().covariance = Matrix(1, count, 1, count);
    for (int a = 0; a < count; ++a) {
      found->groups.push_back(ctx.Vars[geometric[a]].Group);
      for (int b = 0; b < count; ++b) {
        // Picks the rows and columns of the geometric variables and shifts from 0 to 1: if these
        // are variables 2 and 5, element (1, 2) comes from (3, 6) of the whole matrix.
        found->covariance(a + 1, b + 1) = (*covariance)(geometric[a] + 1, geometric[b] + 1);
      }
    }
  }
  for (const int i : geometric) {
    for (const MinLink& link : ctx.Vars[i].moves) {
      ForEachStatic(ctx.Record(link.record), [&](Molecule& record) {
        // Without a covariance this assigns an empty value, which clears the old one. A record
        // with several links is simply given the same again.
        record.covariance = found;
        // The matrix is common to all records, but each keeps its own geometry beside it, so this
        // copy must follow the assignment.
        if (found) record.covariance->zm = record.zm;
      });
    }
  }
}

bool IsLastFraction(const MinContext& ctx, const MinVar& var) {
  return var.Type == Xmol && var.K == Count(ctx.molecules) - 1;
}

// Types that are not in the table, such as the redundant coordinates, give an empty name and not a
// null pointer.
const char* VarTypeName(PrmType type) {
  constexpr std::pair<PrmType, const char*> kNames[] = {
      {Scale, "Scale"}, {Xmol, "Xmol"},         {Bond, "R"}, {Angle, "Ang"}, {Dihedral, "F"},
      {Amplitude, "U"}, {PotCoeff, "PotCoeff"}, {Ra, "R_a"}, {Cart, "Cart"},
  };
  for (const auto& [named, name] : kNames) {
    if (named == type) return name;
  }
  return "";
}

// Only angles change; a value of another type is returned as it is.
double ToReportUnit(const Settings& settings, PrmType type, double value) {
  return IsAngular(type) ? FromRadians(settings.AngleUnits, value) : value;
}

double FromReportUnit(const Settings& settings, PrmType type, double value) {
  return IsAngular(type) ? ToRadians(settings.AngleUnits, value) : value;
}

}  // namespace gado
