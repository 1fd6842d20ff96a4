/*
 * Turns two kinds of job field into a molecule's potential: points of an energy curve, or the
 * coefficients of a function. Either way the lines are gathered first, parsed into local lists,
 * and stored in the molecule once the checks have passed; the populations are recomputed last,
 * from the new potential. The two kinds share `PotCoefNum`: reading a function sets it, and
 * reading points takes from it how many coefficients to make.
 */
#include "molecule/potential_field.h"

#include <algorithm>
#include <optional>

#include "base/count.h"
#include "base/number_scanner.h"
#include "base/tokens.h"
#include "molecule/populations.h"
#include "molecule/potential.h"

namespace gado {
namespace {

using Lines = std::vector<std::string>;

/// The code in the message about a line that is neither a point nor a list of groups.
constexpr int kBadPointCode = 5;

/// Without comments and blank lines.
Lines ReadLines(Report& report, const FieldSource& source) {
  FieldReader field(report, source);
  Lines lines;
  for (std::string line; field.ReadFieldLine(line);) {
    if (!IsComment(line) && line.find_first_not_of(kWhiteSpace) != std::string::npos) lines.push_back(line);
  }
  field.Close();
  return lines;
}

bool Contains(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }
bool IsGroupLine(const std::string& line) { return Contains(line, "POTCOEFG"); }

/// Returns 0 or the code that the message prints, as does ReadPoint.
int PotReadCoefGroups(Report& report, const std::string& line, std::vector<PotCoef>& coefs) {
  const std::vector<std::string> tokens = Split(line);
  if (Count(tokens) < 2) return kNoPairsCode;
  // Token 0 is not read as a pair. A pair that cannot be parsed rejects the line, while one that
  // parses but is out of range is only reported and skipped. With four coefficients, number 4
  // reaches `coefs[3]` and number 5 is ignored.
  for (int k = 1; k < Count(tokens); ++k) {
    const auto [error, number, group] = ParseIntPair(tokens[k]);
    if (error != IntPair::Error::None) return static_cast<int>(error);
    if (number < 1 || number > Count(coefs)) {
      report.OutPrint("Incorrect number of potential coef ignored (N=%d) \n", number);
    } else if (group < 0) {
      report.OutPrint("Incorrect group number of potential coef ignored (G=%d) \n", group);
    } else {
      coefs[number - 1].group = group;
    }
  }
  return 0;
}

int ReadPoint(const std::string& line, std::vector<EnergyPoint>& points) {
  NumberScanner numbers(line);
  const std::optional<double> x = numbers.Real(), E = numbers.Real();
  if (!x || !E) return kBadPointCode;
  points.push_back({*x, *E});
  return 0;
}

bool CanCarrySpline(Report& report, const std::vector<EnergyPoint>& points) {
  // Finds the first neighbours whose x does not rise; equal values count too. For x = 0, 10, 10 it
  // stops at the second point, and the message says that 10 follows 10.
  const auto outOfOrder = std::ranges::adjacent_find(points, std::greater_equal{}, &EnergyPoint::x);
  if (outOfOrder != points.end()) {
    report.OutPrint("  Points of a spline potential must be in ascending order (%f follows %f).\n",
                    outOfOrder[1].x, outOfOrder[0].x);
    return false;
  }
  if (Count(points) < 2) report.OutPrint("  A spline potential needs at least two points.\n");
  return Count(points) >= 2;
}

bool ReadPoints(Report& report, const Lines& lines, Molecule& mol) {
  // The old potential goes before any line is parsed, so each failure below leaves the molecule
  // without one.
  mol.potCoefs.clear();
  mol.energyPoints.clear();
  mol.potSpline = {};
  // Group lines fill in only the groups, and may stand before, between or after the points.
  std::vector<PotCoef> coefs(mol.PotCoefNum);
  std::vector<EnergyPoint> points;
  for (const std::string& line : lines) {
    if (const int code =
            IsGroupLine(line) ? PotReadCoefGroups(report, line, coefs) : ReadPoint(line, points)) {
      report.OutPrint("POTENTIAL> Incorrect (ret=%d) string: %s", code, line.c_str());
      return false;
    }
  }
  if (mol.PotType == PotKind::Spline && !CanCarrySpline(report, points)) return false;
  mol.potCoefs = std::move(coefs);
  mol.energyPoints = std::move(points);
  return true;
}

bool ReadCurve(Report& report, const Settings& settings, const Lines& lines, Molecule& mol) {
  // Also true of an empty list. The check comes before `ReadPoints` clears anything, so a field
  // without points leaves the earlier potential as it was.
  if (std::ranges::all_of(lines, IsGroupLine)) {
    report.OutPrint("  No energy points were found.\n");
    return false;
  }
  if (!ReadPoints(report, lines, mol)) return false;
  PotPrepare(report, settings, mol);
  PcBoltzmann(settings, mol);
  return true;
}

/// A line such as "V2 = -1.25 3".
struct PotParam {
  std::string name;
  // In the unit of `PotEUnits` until `ToCoefs` converts it.
  double value = 0;
  int group = 0;

  /// The k of a name Vk; -1 for other names.
  int Index() const { return name.starts_with('V') ? ToInt(name.substr(1)).value_or(-1) : -1; }
};

// Gives nothing for a line that is no parameter, such as a row of numbers, and `ReadParams` passes
// over it without complaint.
std::optional<PotParam> PotParseParam(const std::string& line) {
  const std::vector<std::string> tokens = Split(line);
  if (Count(tokens) < 2 || IsInt(tokens[0]) || IsReal(tokens[0])) return std::nullopt;
  const auto value = ToReal(tokens[1]);
  // A missing group means 0, but one that is present and unreadable drops the whole line.
  const auto group = Count(tokens) > 2 ? ToInt(tokens[2]) : 0;
  if (!value || !group) return std::nullopt;
  return PotParam{tokens[0], *value, *group};
}

/// The last one that the field names, or null. It is only a label: `PotType` decides the function.
const char* FunctionType(const Lines& lines) {
  const char* type = nullptr;
  for (const std::string& line : lines) {
    // A later line overrides an earlier one. On a line with both words Fourier1 wins, because it
    // is tested second.
    if (Contains(line, "Fourier2")) type = "Fourier2";
    if (Contains(line, "Fourier1")) type = "Fourier1";
  }
  return type;
}

std::vector<PotParam> ReadParams(Report& report, const Settings& settings, const Lines& lines) {
  std::vector<PotParam> params;
  for (const std::string& line : lines) {
    if (const auto param = PotParseParam(line)) params.push_back(*param);
  }
  if (settings.debug > 0 && !params.empty()) {
    report.OutPrint(" Potential function parameters:\n");
    for (const auto& [name, value, group] : params) {
      report.OutPrint("  %s=%f  %d \n", name.c_str(), value, group);
    }
  }
  return params;
}

/// None after a complaint.
std::vector<PotCoef> ToCoefs(Report& report, const Settings& settings, const std::vector<PotParam>& params) {
  // Starting from 0 keeps names with the index -1 from having an effect. V0 alone also leaves 0
  // here, so it is refused like a field without parameters.
  int last = 0;
  for (const PotParam& param : params) last = std::max(last, param.Index());
  if (last == 0) {
    report.OutPrint(" No potential function parameters were found.\n");
    return {};
  }
  if (last >= kMaxPotCoefs) {
    report.OutPrint("  Incorrect potential curve coeff number - %d.\n", last);
    return {};
  }
  // Sized by the highest k, not by the number of lines: V0 and V3 give four coefficients, of which
  // 1 and 2 keep their defaults. If a name occurs twice, the later line wins.
  std::vector<PotCoef> coefs(last + 1);
  for (const PotParam& param : params) {
    if (param.Index() < 0) continue;
    coefs[param.Index()] = {.value = ToKilojoules(settings.PotEUnits, param.value), .group = param.group};
  }
  return coefs;
}

bool ReadFunction(Report& report, const Settings& settings, const Lines& lines, Molecule& mol) {
  const char* type = FunctionType(lines);
  if (!type) {
    report.OutPrint(" No potential function type was found.\n");
    return false;
  }
  if (mol.PotType == PotKind::Spline && mol.energyPoints.empty()) {
    report.OutPrint(" A spline potential needs energy points (PTL1), not coefficients.\n");
    return false;
  }
  const std::vector<PotCoef> coefs = ToCoefs(report, settings, ReadParams(report, settings, lines));
  if (coefs.empty()) return false;
  // Nothing in the molecule has changed up to here, so a refused field keeps the earlier
  // potential, unlike a bad line in `ReadPoints`.
  mol.potCoefs = coefs;
  mol.PotCoefNum = Count(coefs);
  report.OutPrint(" Function type: [%s] \n", type);
  PrintPotCoefs(report, mol);
  PcBoltzmann(settings, mol);
  return true;
}

}  // namespace

bool ReadPotential(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  ReportTitle(report, "Reading potential field of " + mol.name);
  return ReportOutcome(report, ReadCurve(report, settings, ReadLines(report, source), mol));
}

bool ReadPotFunction(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  return ReadInFrame(report, "Reading potential function field of " + mol.name,
                     [&] { return ReadFunction(report, settings, ReadLines(report, source), mol); });
}

}  // namespace gado
