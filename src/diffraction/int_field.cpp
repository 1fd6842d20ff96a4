/*
 * Turns the text of an INT field into checked curves and lists them. The work goes in stages: the
 * lines are cut into curves at their headers, the distance numbers are checked for gaps, the
 * points are parsed, their values are checked, and scales without a group get one. The order
 * decides what a failure does: up to the gap check a fault is reported and returned as false,
 * after it a fault is fatal. Each stage relies on the one before, above all MakeTable, which takes
 * the distance numbers to be gapless.
 */
#include "diffraction/int_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "base/fatal_error.h"
#include "base/format.h"
#include "molecule/parameters.h"

namespace gado {
namespace {

/// 1/Angstrom
constexpr double kMaxS = 100;

/// The group of a scale that is to get one of its own; any negative group asks for that.
constexpr int kFreeGroup = -1;

/// A curve as the field has it: what its header says, and the lines up to the next header.
struct CurveText {
  // Stays 0 when the header holds no INT number, which IntReadHeader then refuses.
  int distance = 0;  // from 1
  IntCurve curve;
  // Kept as raw text until all headers have been accepted, so a wrong header is reported before a
  // bad point can be fatal.
  std::vector<std::string> lines;
};

// Leaves the target as it was when there is no value, and returns whether there was one.
template <class Value>
bool Assign(Value& target, const std::optional<Value>& value) {
  if (value) target = *value;
  return value.has_value();
}

// Keys are matched by their beginning, so "Lambda" sets the same member as "Lam". An unknown key
// or an unreadable value returns false, which makes the whole header wrong.
bool ReadHeaderKey(IntCurve& curve, const std::string& key, const std::string& value) {
  constexpr std::pair<std::string_view, double IntCurve::*> kRealKeys[] = {{"Scale", &IntCurve::Scale},
                                                                           {"NtoP", &IntCurve::NtoP},
                                                                           {"StoP", &IntCurve::StoP},
                                                                           {"Lam", &IntCurve::Lambda}};
  for (const auto& [name, member] : kRealKeys) {
    if (key.starts_with(name)) return Assign(curve.*member, ToReal(value));
  }
  // A group of 0 or more is kept as given; a negative one is replaced later by GiveFreeGroups.
  if (key.starts_with("VarSc")) return Assign(curve.Group, ToDecimal(value));
  if (!key.starts_with("Std")) return false;
  curve.Std = FindWord(kStandardGases, value);
  return curve.Std.has_value();
}

/// A line such as "INT2 NtoP=250.0 Lam=0.05".
std::optional<CurveText> IntReadHeader(const std::string& line) {
  CurveText text;
  // Set before the keys are read, so that a header without VarSc asks for a group of its own.
  text.curve.Group = kFreeGroup;
  const std::vector<std::string> tokens = Split(line);
  for (int i = 0; i < Count(tokens); ++i) {
    const std::string& key = tokens[i];
    // An INT token carries its number itself: "INT2" gives 2. Any other key takes the next token
    // as its value, so ++i steps onto it, and a key at the end of the line fails. If INT comes
    // twice, the last number holds.
    const bool good = key.starts_with("INT")
                          ? Assign(text.distance, ToDecimal(key.substr(3)))
                          : ++i < Count(tokens) && ReadHeaderKey(text.curve, key, tokens[i]);
    if (!good) return std::nullopt;
  }
  if (text.distance < 1) return std::nullopt;
  return text;
}

struct Point {
  double s = 0, I = 0, weight = 1;
};

/// Whether the token is a number that is infinite or NaN.
bool IsNotFinite(const std::string& token) {
  char* end = nullptr;
  // The test on end demands that the whole token was read: "inf" counts, but a word such as
  // "inform", where strtod stops after "inf", does not. An empty token reads as 0 and passes as
  // finite.
  return !std::isfinite(std::strtod(token.c_str(), &end)) && *end == '\0';
}

/// A line "s I" or "s I variance". A variance too small to divide by gives the weight 0.
std::optional<Point> IntReadPoint(const std::string& line) {
  std::vector<std::string> tokens = Split(line, ", \r\n\t");
  // Pads a short line with empty tokens and drops further columns, so that the three indices below
  // are valid for any line.
  tokens.resize(3);
  if (std::ranges::any_of(tokens, IsNotFinite)) {
    FatalError("IntRead> A value is not finite in line: %s", line.c_str());
  }
  const std::optional<double> s = ToReal(tokens[0]), I = ToReal(tokens[1]);
  if (!s || !I) return std::nullopt;
  // The weight is the reciprocal of the variance: 4 gives 0.25, and no variance gives 1. A
  // variance of 0 gives infinity here and so the weight 0, which CheckPoints later refuses.
  const double weight = 1 / ToReal(tokens[2]).value_or(1);
  return Point{*s, *I, std::isfinite(weight) ? weight : 0};
}

/// What follows the last point of a curve is ignored; anything else among its points is fatal.
void ReadPoints(CurveText& text, CurveRef ref) {
  // Unreadable lines are kept as empty entries, because only their place tells what they mean.
  // With a remark after the last point the entry is popped; with the same remark between two
  // points it remains and is fatal in the loop below.
  std::vector<std::optional<Point>> points;
  for (const std::string& line : text.lines) points.push_back(IntReadPoint(line));
  while (!points.empty() && !points.back()) points.pop_back();
  if (points.empty()) {
    FatalError("IntRead> not found any intensity points for (%d-%d)!", ref.dist + 1, ref.curve + 1);
  }
  IntCurve& curve = text.curve;
  // Must follow the trimming, since the number of points fixes the size of the arrays that the
  // loop fills.
  IntAllocCurve(curve, std::vector<double>(points.size()));
  for (int k = 0; k < Count(points); ++k) {
    if (!points[k]) FatalError("IntRead> Bad input format in INT field!");
    curve.s[k] = points[k]->s;
    curve.I[k] = points[k]->I;
    curve.weight[k] = points[k]->weight;
  }
}

/// The curves of the field under the numbers of their distances.
using FieldText = std::map<int, std::vector<CurveText>>;

// No value means that the field could not be opened or has a wrong header; an empty map means that
// it was read but has no header. ReadTable treats the two differently.
std::optional<FieldText> CutIntoCurves(Report& report, const FieldSource& source) {
  FieldReader field(report, source);
  if (!field.IsOpen()) return std::nullopt;
  FieldText texts;
  // Points into a vector that may move its elements when it grows. That happens only in the
  // emplace_back below, which sets the pointer anew.
  CurveText* current = nullptr;
  for (std::string line; field.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    // Any line that contains INT anywhere is taken as a header. Lines before the first header are
    // dropped.
    if (line.find("INT") == std::string::npos) {
      if (current) current->lines.push_back(line);
    } else if (const std::optional<CurveText> header = IntReadHeader(line)) {
      // A distance may have several headers, even with others between them; its curves keep the
      // order of the field.
      current = &texts[header->distance].emplace_back(*header);
    } else {
      report.OutPrint("IntRead> Incorrect (ret=%d) line: %s \n", 0, line.c_str());
      return std::nullopt;
    }
  }
  return texts;
}

// The keys are distinct and at least 1, so n of them have no gap exactly when each of 1 to n is
// there. With the keys 1 and 3 the loop runs to 2 and reports INT2.
bool HasEveryDistance(Report& report, const FieldText& texts) {
  if (texts.empty()) {
    report.OutPrint("Intensity not found!\n");
    return false;
  }
  for (int distance = 1; distance <= Count(texts); ++distance) {
    if (texts.contains(distance)) continue;
    report.OutPrint("Not found intensity for INT%d !!!\n", distance);
    return false;
  }
  return true;
}

// The map runs through its keys in ascending order, so without gaps distance n lands at index n -
// 1, the one that CurveRef uses. The curves are moved out of the texts.
IntTable MakeTable(FieldText& texts) {
  IntTable table;
  for (auto& [number, curveTexts] : texts) {
    std::vector<IntCurve>& curves = table.distances.emplace_back().curves;
    for (CurveText& text : curveTexts) {
      ReadPoints(text, {number - 1, Count(curves)});
      curves.push_back(std::move(text.curve));
    }
  }
  return table;
}

void CheckPoints(Report& report, const IntCurve& curve, CurveRef ref) {
  const int d = ref.dist + 1, c = ref.curve + 1;
  for (int k = 0; k < Count(curve.s); ++k) {
    // The first point is compared with 0, so a curve cannot start at s = 0.
    const double s = curve.s[k], previous = k > 0 ? curve.s[k - 1] : 0;
    if (curve.weight[k] <= 0) {
      FatalError("CheckInt> Intensity weight error in %d line incorrect (%f).", k + 1, curve.weight[k]);
    }
    if (curve.I[k] < 0 || s < 0 || s > kMaxS) {
      FatalError("CheckInt> Bad %d intensity curve for %d range (%d line)", c, d, k + 1);
    }
    if (s <= previous) {
      FatalError(
          "CheckInt> Bad %d intensity curve for %d range (in line %d S smaller or equal than in previous line)",
          c, d, k + 1);
    }
    if (s - previous <= GfTolerance) {
      report.OutPrint("Warning! s=%1.15f and s=%1.15f points are too close to each other. \n", s, previous);
    }
  }
}

void CheckInt(Report& report, const Molecules& molecules, const IntTable& table) {
  for (const CurveRef ref : AllCurves(table)) {
    const IntCurve& curve = table[ref];
    const int d = ref.dist + 1, c = ref.curve + 1;
    if (curve.Scale <= 0) FatalError("CheckInt> %d-%d curve Scale = %f \n", d, c, curve.Scale);
    // Only positive groups can conflict. Negative ones are still waiting for GiveFreeGroups, and 0
    // is accepted as it stands.
    if (curve.Group > 0 && MolGroupUsed(molecules, curve.Group)) {
      FatalError("ChkInt> %d-%d group (%d) conflict.", d, c, curve.Group);
    }
    CheckPoints(report, curve, ref);
  }
}

/// The free groups follow those of the molecules, and pass over the ones that headers name.
void GiveFreeGroups(const Molecules& molecules, IntTable& table) {
  std::set<int> named;
  for (const CurveRef ref : AllCurves(table)) named.insert(table[ref].Group);
  int group = MolMaxGroup(molecules);
  for (const CurveRef ref : AllCurves(table)) {
    if (table[ref].Group >= 0) continue;
    // Steps at least once for each curve, so that two free scales do not end up in the same group.
    do {
      group = GroupAfter(group);
    } while (named.contains(group));
    table[ref].Group = group;
  }
}

void PrintTable(Report& report, const IntTable& table, const char* heading, int width,
                std::vector<std::string> (*cells)(const IntCurve&)) {
  report.OutPrint("GED curves data:\n");
  report.Rule(width);
  report.OutPrint("%s", heading);
  report.Rule(width);
  for (const CurveRef ref : AllCurves(table)) {
    report.OutPrint("%8s", Format(" %d-%d ", ref.dist + 1, ref.curve + 1).c_str());
    for (const std::string& cell : cells(table[ref])) report.OutPrint("%s", cell.c_str());
    report.OutPrint("\n");
  }
  report.Rule(width);
}

// front and back need a point, which ReadPoints guarantees by refusing an empty curve.
std::vector<std::string> RangeCells(const IntCurve& curve) {
  return {Format("%7d", Count(curve.s)), FmtNumberShort(curve.s.front(), 6),
          FmtNumberShort(curve.s.back(), 6), FmtNumberShort(curve.Scale, 6), Format("%6d", curve.Group)};
}

std::vector<std::string> ApparatusCells(const IntCurve& curve) {
  return {FmtNumberShort(curve.NtoP, 6),
          FmtNumberShort(curve.Lambda, 8),
          "  ",
          FmtNumberShort(curve.StoP, 6),
          "     ",
          StandardName(curve.Std)};
}

bool ReadTable(Report& report, const Molecules& molecules, IntTable& table, const FieldSource& source) {
  std::optional<FieldText> texts = CutIntoCurves(report, source);
  if (!texts) return false;
  // The old curves are given up here, once the headers are known to be good but before the
  // distances are checked.
  table = {};
  if (!HasEveryDistance(report, *texts)) return false;
  table = MakeTable(*texts);
  report.ShowCoolChar(Report::CoolChar::Erase);
  CheckInt(report, molecules, table);
  // Comes after CheckInt, which is to judge the groups that the headers name.
  GiveFreeGroups(molecules, table);
  return true;
}

}  // namespace

bool IntRead(Report& report, const Molecules& molecules, IntTable& table, const FieldSource& source) {
  report.OutPrint("Reading intensity curves field... \n");
  report.Screen("Reading intensity field....");
  report.ShowCoolChar(Report::CoolChar::Restart);
  if (!ReadTable(report, molecules, table, source)) {
    report.Screen("Err\n");
    return false;
  }
  // Printed after ReadTable has given the free groups, so the Group column shows the final
  // numbers.
  PrintTable(report, table, "  Curve |  N.Pts |   Smin    |    Smax   |   Scale   |   Group   \n", 65,
             RangeCells);
  PrintTable(report, table, "  Curve |    NtoP    |    Lambda    |    StoP    |    Std    \n", 61,
             ApparatusCells);
  report.Write("\n");
  report.Screen("Ok\n");
  return true;
}

}  // namespace gado
