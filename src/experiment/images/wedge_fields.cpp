/*
 * Reads the two wedge fields of the job file: the layout of the steps to be measured, and a
 * finished calibration curve. Both go through ReadLines, with a FieldKind supplying the messages
 * and block syntax that differ. Missing numbers in the layout become -1 and are sorted out by
 * WedgeCheckAreas once all lines are in, because one incomplete line decides for all of them. The
 * curve has no optional numbers, so a gap there is fatal at once.
 */
#include "experiment/images/wedge_fields.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/number_scanner.h"
#include "base/tokens.h"
#include "base/word_block.h"

namespace gado {
namespace {

// The largest densities accepted: for the steps of a layout, and for both columns of a curve.
constexpr double kMaxAreaDensity = 5, kMaxCurveDensity = 3;

/// What sets the two fields apart.
struct FieldKind {
  const char *title, *progress, *cannotOpen;
  BlockSyntax block;
};

constexpr FieldKind kAreaField = {
    "Reading wedge field. \n",
    "Reading wedge field....",
    "ReadWedgeData> Error while open file %s \n",
    {{.length = 299, .shown = 80},
     "Wedge data field not found.\n",
     "Multiple wedge data fields found.\n",
     "Wedge data field not closed! End Tag (%s) not found!\n"},
};

constexpr FieldKind kCurveField = {
    "Reading wedge curve field. \n",
    "Reading calibration curve field....",
    "ReadWedgeCurve> Error while open file %s \n",
    {{.length = 99, .shown = 80},
     "Calibration curve field not found.\n",
     "Multiple calibration curve fields found.\n",
     "Calibration curve field not closed! End Tag (%s) not found!\n"},
};

/// The lines of the field that are no comments, without their line ends.
std::vector<std::string> ReadLines(Report& report, const FieldSource& source, const FieldKind& kind) {
  report.OutPrint("%s", kind.title);
  const File file = OpenInput(source.path);
  if (!file) FatalError(kind.cannotOpen, source.path.c_str());
  report.Screen("%s", kind.progress);

  std::vector<std::string> lines;
  // Each line is copied into the result, which therefore outlives the open file.
  ForEachBlockLine(report, file.get(), source, kind.block,
                   [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

/// A coordinate that is not given is negative.
Corner NextPosition(NumberScanner& numbers) {
  constexpr int kBeyondAnyImage = 2'000'000'000;
  // Braces evaluate from left to right, so x is read before y; in a plain function call that order
  // would not be guaranteed.
  return {numbers.Int(kBeyondAnyImage).value_or(-1), numbers.Int(kBeyondAnyImage).value_or(-1)};
}

bool IsGiven(const Corner& position) { return position.x >= 0 && position.y >= 0; }

// A NaN fails both comparisons and is refused, as is the -1 that stands for a missing density.
bool IsDensity(double value, double largest) { return value >= 0 && value <= largest; }

/// Drops the centres, or the corners, unless every area has them.
bool WedgeCheckAreas(Report& report, WedgeLayout& layout) {
  for (const double density : layout.DStandard) {
    if (IsDensity(density, kMaxAreaDensity)) continue;
    report.OutPrint(" Incorrect D-value: %f \n", density);
    return false;
  }
  const auto isWhole = [](const Quadrangle& corners) { return std::ranges::all_of(corners, IsGiven); };
  // One line without a centre drops the centres of all steps, since they are matched to the
  // densities by index. The corners follow the same rule: if the second of three lines has only
  // three corners, WedgeProcess falls back to diamonds for all three.
  if (!std::ranges::all_of(layout.centres, IsGiven)) layout.centres.clear();
  if (!std::ranges::all_of(layout.corners, isWhole)) layout.corners.clear();
  // Corners are accepted only together with centres, although the centres play no part in placing
  // such areas.
  if (layout.centres.empty() && !layout.corners.empty()) {
    report.OutPrint(" Incorrect wedge areas. \n");
    return false;
  }
  return true;
}

void WedgeCheckCurve(const WedgeCalib& calib) {
  // Even a straight line needs two points.
  if (Count(calib) < 2) FatalError("Insufficient number of calibration points!");
  for (int i = 0; i < Count(calib); ++i) {
    const auto [standard, measured] = calib[i];
    if (!IsDensity(standard, kMaxCurveDensity)) {
      FatalError("Strange D-std value %f (%d point). \n", standard, i + 1);
    }
    if (!IsDensity(measured, kMaxCurveDensity)) {
      FatalError("Strange D-value %f (%d point). \n", measured, i + 1);
    }
  }
}

}  // namespace

WedgeLayout ReadWedgeData(Report& report, const FieldSource& source) {
  WedgeLayout layout;
  for (const std::string& line : ReadLines(report, source, kAreaField)) {
    NumberScanner numbers(line);
    // Every line adds one element to each of the three lists, given or not, which keeps their
    // indices in step until the check.
    layout.DStandard.push_back(numbers.Real().value_or(-1));
    layout.centres.push_back(NextPosition(numbers));
    // A new quadrangle is added first and its four corners are then filled in place, in the order
    // of the line.
    for (Corner& corner : layout.corners.emplace_back()) corner = NextPosition(numbers);
  }
  if (!WedgeCheckAreas(report, layout)) {
    report.Screen("Err\n");
    FailRun();
  }
  report.Screen("Ok\n");
  return layout;
}

WedgeCalib ReadWedgeCurve(Report& report, const FieldSource& source) {
  WedgeCalib calib;
  for (const std::string& line : ReadLines(report, source, kCurveField)) {
    if (line.find_first_not_of(kWhiteSpace) == std::string::npos) continue;
    NumberScanner numbers(line);
    // The declarations are evaluated in order, so the first number is the standard density.
    const auto standard = numbers.Real(), measured = numbers.Real();
    if (!standard || !measured) {
      // Points are numbered from 1, and blank lines do not count.
      FatalError("Calibration point %d needs two numbers: %s \n", Count(calib) + 1, line.c_str());
    }
    calib.push_back({*standard, *measured});
  }
  // The number of points and their densities are judged only after the whole field has been read.
  WedgeCheckCurve(calib);
  report.Screen("Ok\n");
  return calib;
}

}  // namespace gado
