/*
 * Holds the sector function as two splines over the same radii, Total and R3Div, which differ by a
 * factor r³ and a scale. SecCheck is where both are made: it takes one form, derives the other and
 * stores the pair, and SecRead feeds it from a field. The value and derivative lookups then only
 * pick a spline. The regularization data go their own way through SectorReg, which accepts points
 * that SecCheck would refuse.
 */
#include "diffraction/sector.h"

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/number_scanner.h"
#include "base/powers.h"

namespace gado {
namespace {

void Divide(std::vector<double>& values, double divisor) {
  for (double& value : values) value /= divisor;
}

void CheckPoints(Values r, Values values) {
  for (int i = 0; i < Count(r); ++i) {
    // The negation refuses NaN as well. A number missing on a line was read as 0, so it is caught
    // here with its point number.
    if (!(r[i] > 0 && values[i] > 0)) {
      FatalError("%d point incorrect: r=%f sector=%f \n", i + 1, r[i], values[i]);
    }
  }
  // An empty profile passes the loop above and is stopped here.
  if (r.size() < 2) FatalError("Sector> Incorrect number of points. \n");
  for (int i = 1; i < Count(r); ++i) {
    if (r[i] <= r[i - 1]) FatalError("Sector> The radii do not ascend at point %d (r=%f). \n", i + 1, r[i]);
  }
}

const CubicSpline& Profile(const SectorFunction& sector, SectorKind kind) {
  return kind == SectorKind::Total ? sector.SecTotal : sector.SecR3Div;
}

struct Points {
  std::vector<double> r, values;
};

/// Every line is a point. What is missing on it, or is no finite number, counts as 0.
Points ReadPoints(Report& report, const char* title, const FieldSource& source) {
  report.Screen("%s....", title);
  report.ShowCoolChar(Report::CoolChar::Restart);
  report.OutPrint("%s.\n", title);
  Points points;
  FieldReader field(report, source);
  for (std::string line; field.ReadFieldLine(line);) {
    NumberScanner numbers(line);
    points.r.push_back(numbers.Real().value_or(0));
    points.values.push_back(numbers.Real().value_or(0));
  }
  field.Close();
  return points;
}

}  // namespace

void SecCheck(const Settings& settings, SectorFunction& sector, SectorKind kind, Values r, Values values) {
  CheckPoints(r, values);
  // Both forms start as the given profile; the branch below then overwrites the one that is
  // derived.
  std::vector<double> total(values.begin(), values.end()), r3Div = total;
  if (kind == SectorKind::Total) {
    // Total is scaled first and R3Div is made from the scaled values, then scaled itself. With
    // radii 10 and 20 and values 2 and 8, Total becomes 0.25 and 1, and R3Div becomes 1 and 0.5.
    Divide(total, max_abs(total));
    for (int i = 0; i < Count(r); ++i) r3Div[i] = total[i] / Cube(r[i]);
    Divide(r3Div, max_abs(r3Div));
  } else {
    for (int i = 0; i < Count(r); ++i) total[i] = r3Div[i] * Cube(r[i]);
    // Dividing by the cube of StdSectorR0 makes both forms equal at that radius: with 10 and an
    // R3Div of 0.9 there, Total is 0.9 · 1000 / 1000 = 0.9.
    Divide(total, settings.StdSectorR0.value_or(0) > 0 ? Cube(*settings.StdSectorR0) : max_abs(total));
  }
  CubicSpline totalSpline = spline_prepare(r, total), r3DivSpline = spline_prepare(r, r3Div);
  // Positive input can still overflow or vanish when radii are cubed. All is checked in local
  // variables, so the sector is not touched before both forms are known to be finite.
  if (!all_finite(total) || !all_finite(r3Div) || !all_finite(totalSpline.y2) ||
      !all_finite(r3DivSpline.y2)) {
    FatalError("Sector> The radii or values are out of range. \n");
  }
  sector.SecError.assign(r.size(), 1.0);
  sector.SecTotal = std::move(totalSpline);
  sector.SecR3Div = std::move(r3DivSpline);
}

double SecValue(const SectorFunction& sector, double r, SectorKind kind) {
  return splint_ran(Profile(sector, kind), r);
}

double SecDerivative(const SectorFunction& sector, double r, SectorKind kind) {
  return spld1y(Profile(sector, kind), r);
}

double SecRegValue(const SectorFunction& sector, double r) {
  // An empty y2 marks points that SectorReg kept without a spline, or no points at all.
  // SecRegReady looks at x, so it can be true while this is fatal.
  if (sector.Reg.y2.empty()) {
    FatalError("SectorReg> The regularization data need two points or more, with ascending radii. \n");
  }
  return splint_ran(sector.Reg, r);
}

void SecRead(Report& report, const Settings& settings, SectorFunction& sector, SectorKind kind,
             const FieldSource& source) {
  const Points points = ReadPoints(report, "Reading sector data field", source);
  if (settings.debug > 0) report.OutPrint("Sector> Start checking... \n");
  SecCheck(settings, sector, kind, points.r, points.values);
  if (settings.debug > 0) report.OutPrint("Sector> End checking. \n");
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("Ok\n");
}

void SectorReg(Report& report, SectorFunction& sector, const FieldSource& source) {
  const auto [r, values] = ReadPoints(report, "Reading sector regularization data field", source);
  // Points that give no spline are kept all the same, so that the user can print them and see why.
  sector.Reg = r.size() >= 2 && is_ascending(r) ? spline_prepare(r, values) : CubicSpline{r, values, {}};
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("Ok\n");
}

}  // namespace gado
