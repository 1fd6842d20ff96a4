/*
 * Finds the report that a PRINT line asks for and runs it. Two tables map words to functions: the
 * first holds reports that get the whole job and line, the second holds reports on a single
 * molecule. PrintCommand searches them in that order and passes a match in the second on to
 * ForNamedMolecules, which works out the molecules. IsPrintWord reads the same tables, so a new
 * row makes a word known to both.
 */
#include "jobcontrol/reports/print_command.h"

#include <algorithm>
#include <string_view>

#include "jobcontrol/reports/curve_reports.h"
#include "jobcontrol/reports/geometry_reports.h"
#include "jobcontrol/reports/image_report.h"
#include "jobcontrol/reports/info_report.h"
#include "jobcontrol/reports/potential_report.h"
#include "jobcontrol/reports/scattering_reports.h"
#include "jobcontrol/reports/standards_report.h"
#include "jobcontrol/reports/symmetry_reports.h"
#include "jobcontrol/reports/system_reports.h"
#include "jobcontrol/reports/term_reports.h"
#include "jobcontrol/reports/zmatrix_reports.h"

namespace gado {
namespace {

/// A report that takes its arguments, if any, from the line itself.
struct JobReport {
  std::string_view word;
  // The function receives the line as well, since several words may share one function.
  void (*print)(Job&, const JobString&);
};

// No word here occurs in the molecule table too. One that did would be served from this table,
// which is searched first.
constexpr JobReport kJobReports[] = {
    // The run
    {"INFO", PrintInfo},
    {"COMPINFO", PrintCompInfo},
    {"NODEINFO", PrintNodeInfo},

    // Geometry
    {"BOND", PrintMeasurement},
    {"ANGLE", PrintMeasurement},
    {"TORSION", PrintMeasurement},

    // Intensity curves
    {"INT", PrintCurves},
    {"RINT", PrintCurves},
    {"BGL", PrintCurves},
    {"SMS", PrintCurves},
    {"TSMS", PrintCurves},
    {"DSMS", PrintCurves},
    {"SEC", PrintCurves},
    {"IAT", PrintCurves},
    {"SECTOR", PrintSector},
    {"REGSEC", PrintRegSec},

    // Images and standards
    {"IMGINFO", PrintImgInfo},
    {"STDPARAMS", PrintStdParams},
};

/// A report on the molecule that the second string names, or on "all".
struct MoleculeReport {
  std::string_view word;
  void (*print)(Report&, const Settings&, Molecule&);
  // Goes into the text about a bad molecule name. A row without a third entry keeps the default,
  // so XYZ gives "Bad PRINT string." and POTENTIAL gives "Bad PRINT=POTENTIAL string."
  const char* nameInMessages = "PRINT";
};

constexpr MoleculeReport kMoleculeReports[] = {
    // Geometry
    {"XYZ", PrintXyz},
    {"XYZERR", PrintXyzErrors},
    {"ALLGEOM", PrintAllGeometry},
    {"ROTCONSTS", PrintRotConstants, "PRINT=ROTCONSTS"},
    {"GADOZM", PrintZMatrix, "PRINT=GADOZM"},

    // Parameters, terms and the potential
    {"PARAMS", PrintParams},
    {"POTENTIAL", PrintPotential, "PRINT=POTENTIAL"},
    {"VIBR", PrintVibr},
    {"TERMS", PrintTerms},
    {"RSORTU", PrintRSortU},
    {"FURTERMS", PrintFurTerms, "PRINT=FURTERMS"},
    {"GRAPHTERMS", PrintGraphTerms, "PRINT=GRAPHTERMS"},

    // Scattering theory
    {"GF", PrintGFunctions},
    {"FULLIAT", PrintAtomicIntensity},

    // Symmetry and vibrations
    {"SYMMETRY", PrintSymmetry},
    {"SYMCOORDS", PrintSymCoords, "PRINT=SYMCOORDS"},
    {"MATRIXF2C", PrintMatrixF2c},
    {"SHRINKF2C", PrintShrinkF2c},
    {"F3CGAUSS", PrintF3cGauss},
};

}  // namespace

void ForNamedMolecules(Job& job, const JobString& line, const char* command,
                       const std::function<void(Molecule&)>& visit) {
  // The report word is the first string, so a molecule name needs at least two.
  if (line.strs.size() < 2) {
    return job.report.OutPrint("Bad %s string. (molecule name not found).\n", command);
  }
  // Names are looked up before "all" is tried, so a molecule that is itself called "all" is
  // visited alone.
  if (Molecule* mol = MolFind(job.molecules, line.strs[1])) return visit(*mol);
  if (line.strs[1] == "all") return ForAllMolecules(job.molecules, visit);
  job.report.OutPrint("Bad %s string. (incorrect molecule name).\n", command);
}

bool IsPrintWord(std::string_view word) {
  return std::ranges::find(kJobReports, word, &JobReport::word) != std::end(kJobReports) ||
         std::ranges::find(kMoleculeReports, word, &MoleculeReport::word) != std::end(kMoleculeReports);
}

void PrintCommand(Job& job, const JobString& line) {
  if (line.strs.empty()) return job.report.OutPrint("Bad PRINT string. (print job type not found).\n");
  for (const JobReport& row : kJobReports) {
    // The comparison is exact, including upper and lower case, and the first match ends the
    // search.
    if (row.word == line.strs[0]) return row.print(job, line);
  }
  for (const MoleculeReport& row : kMoleculeReports) {
    // Fits the three-argument report to the one-argument visitor. It refers to row and job, so it
    // must not be kept beyond this pass of the loop.
    const auto print = [&](Molecule& mol) { row.print(job.report, job.settings, mol); };
    if (row.word == line.strs[0]) return ForNamedMolecules(job, line, row.nameInMessages, print);
  }
}

}  // namespace gado
