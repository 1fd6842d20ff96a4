/*
 * Prints the geometry of molecules: coordinates and their errors, internal parameters, rotational
 * constants and single measurements. Inside, atoms are counted from 0 and angles are in radians;
 * they become numbers from 1 and the chosen unit only as they are written. PrintAllGeometry and
 * PrintMeasurement both take errors from DepSigma and distances from WithVibration. PrintXyz has
 * its coordinates prepared by PrintedCoordinates, which brings the rotational constants up to date
 * when principal axes are wanted, whereas PrintRotConstants shows them as it finds them.
 */
#include "jobcontrol/reports/geometry_reports.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/constants.h"
#include "base/count.h"
#include "base/format.h"
#include "jobcontrol/commands/atom_arguments.h"
#include "molecule/geometry_list.h"
#include "molecule/inertia.h"
#include "molecule/int_coords_field.h"
#include "molecule/measure.h"
#include "molecule/parameters.h"
#include "molecule/terms.h"
#include "refinement/dependent_errors.h"

namespace gado {
namespace {

constexpr int kXyzWidth = 82, kAllGeometryWidth = 71, kRotConstantsWidth = 74;

/// The axes of the principal frame that the columns Z, Y and X show, in the order of AxisOrder.
constexpr std::string_view kAxisWords[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

/// A point of the principal frame in the columns of the order. An order that swaps two axes also turns the
/// sign of the one axis that keeps its column: the columns stay right-handed, and a chiral molecule is not
/// printed as its mirror image.
Vec3 InColumns(AxisOrder order, Vec3 r) {
  const std::string_view word = kAxisWords[static_cast<int>(order)];
  Vec3 columns;
  int kept = 0, keptColumn = 0;
  for (int column = 0; column < 3; ++column) {
    // The words name the axes for Z, Y, X, while columns are counted from X, so the word is read
    // from its end. For "yxz" column 0 takes axis z, column 1 axis x and column 2 axis y: (1, 2,
    // 3) becomes (3, 1, 2).
    const int axis = word[2 - column] - 'x';
    columns[column] = r[axis];
    if (axis == column) {
      ++kept;
      keptColumn = column;
    }
  }
  // Three axes can keep three columns, one or none. Only the case of one is a swap, which mirrors:
  // "xyz" turns (1, 2, 3) into (3, 2, 1) and, with the sign of the kept y, into (3, -2, 1). The
  // other cases are rotations and need no change.
  if (kept == 1) columns[keptColumn] = -columns[keptColumn];
  return columns;
}

/// The distance of two atoms that are r_c apart in the model, as the diffraction pattern and the thermal
/// average see it.
struct VibratingDistance {
  double ra = 0, rg = 0;
};

VibratingDistance WithVibration(const Molecule& mol, const GeomItem& bond) {
  const int i = bond.atoms[0], j = bond.atoms[1];
  // Without amplitudes there is nothing to correct with, and both distances are given as r_c.
  if (!mol.hasAmplitudes) return {bond.value, bond.value};
  // The correction leads from r_c to r_a, and the amplitude l from there to r_g = r_a + l * l /
  // r_a. With r_c = 2.01, a correction of 0.01 and l = 0.1, r_a is 2 and r_g is 2.005. An r_a
  // close to zero gives r_g = 0 instead of a division by it.
  const double ra = bond.value - GtermCorr(mol, i, j), l = GtermAmpl(mol, i, j);
  return {ra, std::abs(ra) < kEps ? 0 : ra + l * l / ra};
}

void PrintGeometryRow(Report& report, AngleUnit unit, const Molecule& mol, int number, const GeomItem& item,
                      double error) {
  const auto [i, j, k, l] = item.atoms;
  report.Write(" %4d %-7s %4d %4d %4d %4d", number, CoordTypeWord(item.type), i + 1, j + 1, k + 1, l + 1);
  // A distance fills the columns for the a, g and c values. An angle has a single value, so blanks
  // take the place of the first two.
  if (item.type == CoordType::Stretch) {
    const auto [ra, rg] = WithVibration(mol, item);
    report.Write("    %2.5f  %2.5f  %2.5f   %3.5f \n", ra, rg, item.value, error);
  } else {
    report.Write("                   %10.5f %9.5f \n", FromRadians(unit, item.value),
                 FromRadians(unit, error));
  }
}

/// Says what the errors of a report were propagated from. Nothing where there are none.
void PrintErrorSource(Report& report, ErrorSource source) {
  constexpr std::pair<ErrorSource, const char*> kLines[] = {
      {ErrorSource::Sigmas, "Errors from the sigmas of the parameters, as if uncorrelated.\n"},
      {ErrorSource::Covariance, "Errors from the covariance of the last refinement.\n"},
      {ErrorSource::Both,
       "Errors from the covariance of the last refinement, and from the sigmas of other groups as if "
       "uncorrelated.\n"},
  };
  for (const auto& [named, line] : kLines) {
    if (named == source) report.OutPrint("%s", line);
  }
}

void PrintMeasured(Report& report, AngleUnit unit, const Molecule& mol, const GeomItem& item) {
  // The single item is passed as a list of one, and front() is the error that belongs to it.
  const DependentErrors errors = DepSigma(report, mol, {&item, 1});
  const double error = errors.sigmas.front();
  const char* name = mol.name.c_str();
  const int i = item.atoms[0] + 1, j = item.atoms[1] + 1, k = item.atoms[2] + 1, l = item.atoms[3] + 1;
  const double angle = FromRadians(unit, item.value), angleError = FromRadians(unit, error);
  if (item.type == CoordType::Stretch) {
    const auto [ra, rg] = WithVibration(mol, item);
    report.OutPrint("%s> r_c(%d,%d)=%1.10f r_a(%d,%d)=%f r_g(%d,%d)=%f  (%f) \n", name, i, j, item.value, i,
                    j, ra, i, j, rg, error);
  } else if (item.type == CoordType::Bend) {
    report.OutPrint("%s> Angle(%d,%d,%d)=%1.10f (%f) \n", name, i, j, k, angle, angleError);
  } else {
    report.OutPrint("%s> Torsion(%d,%d,%d,%d)=%1.10f (%f) \n", name, i, j, k, l, angle, angleError);
  }
  PrintErrorSource(report, errors.source);
}

/// The coordinates that XYZ prints: as stored, or in the principal frame. The molecule itself stays where it
/// is, so that nothing tied to its axes (a Cartesian force field, symmetry coordinates) parts from it.
std::vector<Vec3> PrintedCoordinates(Report& report, const Settings& settings, Molecule& mol) {
  std::vector<Vec3> coordinates;
  // Without the setting the stored coordinates are copied as they are, and the rotational
  // constants are not computed anew.
  if (!settings.PrintMainInertXYZ) {
    for (const Atom& atom : mol.atoms) coordinates.push_back(atom.r);
    return coordinates;
  }
  // Needed for more than the coordinates: PrintXyz writes mol.rot below the table under the same
  // setting, and the constants must belong to the geometry shown.
  MolCalcRotConsts(report, mol);
  const PrincipalAxes frame = FindPrincipalAxes(mol.atoms);
  for (const Atom& atom : mol.atoms) {
    // First into the principal frame, then into the wanted order of columns. The order matters,
    // because InColumns expects a point that is already in that frame.
    coordinates.push_back(InColumns(settings.MainInertOrient, frame.ToFrame(atom.r)));
  }
  return coordinates;
}

}  // namespace

void PrintXyz(Report& report, const Settings& settings, Molecule& mol) {
  if (!MolHasOwnAtoms(mol)) return;
  // Done before the heading, so that whatever the computation itself writes to the report does not
  // end up inside the table.
  const std::vector<Vec3> coordinates = PrintedCoordinates(report, settings, mol);
  const int width = DigitCount(Count(mol.atoms));
  report.Write(" \n %s> Cartesian coordinates of all atoms (Angstroms) in %s: \n", mol.name.c_str(),
               settings.PrintMainInertXYZ ? "principal axes" : "z-matrix orientation");
  report.Rule(kXyzWidth);
  // Widens the header for large molecules: a width of 3 adds one blank. The max matters because
  // printf takes a negative width as left alignment with the positive width, so a width of 1 would
  // add a blank too.
  report.Write(" N %*s| At | An |    Mass    |        X        |        Y        |         Z      \n",
               std::max(width - 2, 0), "");
  report.Rule(kXyzWidth);
  for (int i = 0; i < Count(mol.atoms); ++i) {
    const Atom& atom = mol.atoms[i];
    const Vec3& r = coordinates[i];
    report.Write(" %*d  %c%c  %3d %13s %17s %17s %17s\n", width, i + 1, atom.sym.first, atom.sym.second,
                 atom.Z, FmtNumberShort(atom.mass, 8).c_str(), FmtNumberShort(r.x, 12).c_str(),
                 FmtNumberShort(r.y, 12).c_str(), FmtNumberShort(r.z, 12).c_str());
  }
  report.Rule(kXyzWidth);
  if (settings.PrintMainInertXYZ) {
    const auto& [A, B, C] = mol.rot;
    report.Write(" Rotational constants (MHz):%17s %17s %17s\n", FmtNumber(A.calculated, 8).c_str(),
                 FmtNumber(B.calculated, 8).c_str(), FmtNumber(C.calculated, 8).c_str());
    for (const Molecule& isotopomer : mol.isotopomers) {
      // Only isotopomers without placed atoms are named here; for the others no line is written.
      if (MolHasPlacedAtoms(isotopomer)) continue;
      report.Write(" Isotopomer %s has no geometry: its rotational constants are not computed.\n",
                   isotopomer.name.c_str());
    }
  }
  report.Write(" \n");
}

void PrintXyzErrors(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (!MolHasOwnAtoms(mol)) return;
  // The errors are matched to the atoms by index, so there must be one for each atom, in the order
  // of mol.atoms.
  const XyzErrors propagated = DepSigmaOfXyz(report, mol);
  const std::vector<Vec3>& errors = propagated.sigmas;
  report.Write(" \n %s> 1 sigma errors of cartesian coordinates of all atoms (Angstroms): \n",
               mol.name.c_str());
  PrintErrorSource(report, propagated.source);
  report.Rule(kXyzWidth);
  report.Write(" |   N   | Atom | AtNum |    Mass     |    Err X    |     Err Y    |     Err Z    |\n");
  report.Rule(kXyzWidth);
  for (int i = 0; i < Count(mol.atoms); ++i) {
    const Atom& atom = mol.atoms[i];
    report.Write(" %6d     %c%c    %3d  %13s %14s %14s %14s\n", i + 1, atom.sym.first, atom.sym.second,
                 atom.Z, FmtNumberShort(atom.mass, 8).c_str(), FmtNumberShort(errors[i].x, 8).c_str(),
                 FmtNumberShort(errors[i].y, 8).c_str(), FmtNumberShort(errors[i].z, 8).c_str());
  }
  report.Rule(kXyzWidth);
}

void PrintAllGeometry(Report& report, const Settings& settings, Molecule& mol) {
  const std::vector<GeomItem> items = GeomPrn(report, mol);
  // Leaves before errors are propagated and before a heading is written, so a molecule without
  // parameters adds no empty table.
  if (items.empty()) return;
  // The whole list goes to DepSigma in one call; sigmas[n] is then read as the error of items[n],
  // so the list must not be sorted or filtered in between.
  const DependentErrors errors = DepSigma(report, mol, items);
  report.Write(" \n %s> All internal geometrical parameters.      \n", mol.name.c_str());
  // Tells the reader why the three distance columns agree: it tests the same flag as
  // WithVibration.
  if (!mol.hasAmplitudes) {
    report.Write(" Warning: amplitudes/corrections not initialized so r_c = r_a = r_g  \n");
  }
  PrintErrorSource(report, errors.source);
  report.Rule(kAllGeometryWidth);
  report.Write("  No.  Type      i    j    k    l    a-Value  g-Value  c-Value    Error \n");
  report.Rule(kAllGeometryWidth);
  for (int n = 0; n < Count(items); ++n) {
    PrintGeometryRow(report, settings.AngleUnits, mol, n + 1, items[n], errors.sigmas[n]);
  }
  report.Rule(kAllGeometryWidth, "\n");
}

void PrintRotConstants(Report& report, const Settings& /*settings*/, Molecule& mol) {
  report.Write(" \n %s> Rotational constants (MHz): \n", mol.name.c_str());
  report.Write(" Delta = (Exp + Corr) - Theor \n");
  report.Rule(kRotConstantsWidth);
  report.Write("    Experimental  |   Theoretical   | Correction |    Error   |   Delta    \n");
  report.Rule(kRotConstantsWidth);
  for (const RotConstant& constant : mol.rot) {
    // Binds by position, so the names here must follow the order of the members of RotConstant.
    // The weight is not printed itself; the error column comes from Error().
    const auto& [calculated, measured, correction, weight] = constant;
    report.Write(" %16s %16s %12s    %1.4e%12s \n", FmtNumber(measured, 6).c_str(),
                 FmtNumber(calculated, 6).c_str(), FmtNumberShort(correction, 6).c_str(), constant.Error(),
                 FmtNumberShort(measured + correction - calculated, 6).c_str());
  }
  report.Rule(kRotConstantsWidth);
}

void PrintMeasurement(Job& job, const JobString& line) {
  Report& report = job.report;
  const std::optional<CoordType> type = CoordTypeNamed(line.strs[0]);
  // Has to come before strs[1] and the atom numbers are used, and the type must be known before it
  // is dereferenced.
  if (!type || !CheckAtomArguments(report, "PRINT", line, *type)) return;
  const Molecule* mol = FindNamedMolecule(job, "PRINT", line.strs[1]);
  // An unknown molecule also leaves atoms empty, so the one test below covers both failures, and
  // mol can be dereferenced after it.
  const auto atoms = mol ? FindNamedAtoms(report, "PRINT", line, *mol) : std::nullopt;
  if (!atoms) return;
  // GeomValue works from the coordinates, so it is called only once they are known to be there.
  if (!mol->hasCoords) return report.OutPrint("Molecule (%s) geometry is not ready.\n", mol->name.c_str());
  PrintMeasured(report, job.settings.AngleUnits, *mol, {*type, *atoms, GeomValue(*type, *atoms, *mol)});
}

}  // namespace gado
