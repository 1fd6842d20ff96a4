/*
 * Prints the curves, the sector function and its regularization data as tables of text. kColumns
 * ties a word of the PRINT line to a title and a function for the value, and the check of words,
 * the header and the rows all draw on it. PrintCurves chooses the columns once and hands them to
 * PrintCurve for one curve after another. PrintSector and PrintRegSec first ask whether their data
 * is ready, and otherwise leave only a note.
 */
#include "jobcontrol/reports/curve_reports.h"

#include <algorithm>
#include <string_view>

#include "base/format.h"

namespace gado {
namespace {

// The value is a plain function of a curve and a point number, so one loop can print whatever
// columns were chosen. A new column needs just a new row in kColumns.
struct Column {
  std::string_view word;
  const char* title;
  double (*value)(const IntCurve&, int k);
};

/// The intensity without sector and atoms: 1 + background + sM(s) / s. It is 0 until SBGL has run.
double ReducedIntensity(const IntCurve& curve, int k) {
  const double divisor = curve.t * curve.sector[k] * curve.Iat[k];
  // The test keeps a zero factor from being divided by. With I = 12, t = 2, sector = 3 and Iat = 1
  // the result is 12 / 6 = 2.
  return divisor == 0 ? 0 : curve.I[k] / divisor;
}

// Theoretical values are multiplied by the scale of the curve before they are shown or subtracted,
// so TSMS and DSMS are on the scale of SMS: SMS = 5, Scale = 2 and sMth = 2 give TSMS = 4 and DSMS
// = 1.
constexpr Column kColumns[] = {
    {"INT", "  Full Int.  ", [](const IntCurve& c, int k) { return c.I[k]; }},
    {"RINT", "   Red. Int. ", ReducedIntensity},
    {"BGL", "  Background ", [](const IntCurve& c, int k) { return c.background[k]; }},
    {"SMS", "  Exp. sM(s) ", [](const IntCurve& c, int k) { return c.sMexp[k]; }},
    {"TSMS", "  Thr. sM(s) ", [](const IntCurve& c, int k) { return c.Scale * c.sMth[k]; }},
    {"DSMS", " Delta sM(s) ", [](const IntCurve& c, int k) { return c.sMexp[k] - c.Scale * c.sMth[k]; }},
    {"SEC", "  Sec. Func. ", [](const IntCurve& c, int k) { return c.sector[k]; }},
    {"IAT", "  At. Scat.  ", [](const IntCurve& c, int k) { return c.Iat[k]; }},
};

constexpr int kColumnWidth = 14;

/// In the order of the table, whatever that of the line.
std::vector<Column> ChosenColumns(const JobString& line) {
  std::vector<Column> columns;
  for (const Column& column : kColumns) {
    // The loop runs over the table, so a word that the line repeats still gives one column, and
    // other words on the line are passed over.
    if (std::ranges::find(line.strs, column.word) != line.strs.end()) columns.push_back(column);
  }
  return columns;
}

void PrintCurve(Report& report, const IntCurve& curve, CurveRef ref, const std::vector<Column>& columns) {
  // Distances and curves are counted from 0 inside and from 1 in the report: dist 0 and curve 2
  // appear as (1-3).
  report.Rule(78, "", '=');
  report.Write(" Curve: (%d-%d) Scale=%f VarScale=%s t=%f \n", ref.dist + 1, ref.curve + 1, curve.Scale,
               YesNo(curve.Group != 0), curve.t);
  report.Write("              NtoP=%f StoP=%f Lam=%f Std=%s \n", curve.NtoP, curve.StoP, curve.Lambda,
               StandardName(curve.Std));
  report.Rule(78, "", '=');
  // The length of s sets the number of rows. The chosen columns are read with the same k, so their
  // arrays must be at least as long.
  for (int k = 0; k < Count(curve.s); ++k) {
    report.Write("%12s ", FmtNumberShort(curve.s[k], 8).c_str());
    for (const Column& column : columns) {
      report.Write(" %12s", FmtNumberShort(column.value(curve, k), 8).c_str());
    }
    report.Write("\n");
  }
}

void PrintSectorRow(Report& report, std::initializer_list<double> values) {
  for (const double value : values) report.Write(" %12s", FmtNumberShort(value, 6).c_str());
  report.Write(" \n");
}

}  // namespace

bool IsCurveColumnWord(std::string_view word) {
  // Compares the word member of the rows with an exact match, so upper and lower case differ.
  return std::ranges::find(kColumns, word, &Column::word) != std::end(kColumns);
}

void PrintCurves(Job& job, const JobString& line) {
  Report& report = job.report;
  const std::vector<Column> columns = ChosenColumns(line);
  // One more than the chosen columns, for the s column in front: three words give (3 + 1) * 14 =
  // 56 characters.
  const int width = (Count(columns) + 1) * kColumnWidth;
  report.Write(" \n GED curves. \n");
  report.Rule(width);
  report.Write("       S      |");
  for (const Column& column : columns) report.Write("%s|", column.title);
  report.Write("\n");
  report.Rule(width);
  for (const CurveRef ref : AllCurves(job.curves)) PrintCurve(report, job.curves[ref], ref, columns);
  report.Rule(width);
}

void PrintSector(Job& job, const JobString& /*line*/) {
  Report& report = job.report;
  const SectorFunction& sector = job.sector;
  if (!SecReady(sector)) return report.Write("\nPRINT=SECTOR: Sector is not initialized! \n\n");
  report.Write(" \n Sector function: \n");
  report.Rule(52, " ");
  report.Write("      r, mm    |    R3Div   |    Total   |   Error    \n");
  report.Rule(52, " ");
  // The points of SecTotal lead; SecR3Div.y and SecError are read at the same index and must have
  // as many entries.
  for (int i = 0; i < Count(sector.SecTotal.x); ++i) {
    PrintSectorRow(report,
                   {sector.SecTotal.x[i], sector.SecR3Div.y[i], sector.SecTotal.y[i], sector.SecError[i]});
  }
  report.Rule(52, " ");
}

void PrintRegSec(Job& job, const JobString& /*line*/) {
  Report& report = job.report;
  if (!SecRegReady(job.sector)) return report.Write("\nPRINT=REGSEC: Data is not initialized! \n\n");
  report.Write(" \n Sector regularization data: \n");
  report.Rule(29);
  report.Write("      r, mm    |    RegSec   |\n");
  report.Rule(29);
  const CubicSpline& data = job.sector.Reg;
  for (int i = 0; i < Count(data.x); ++i) PrintSectorRow(report, {data.x[i], data.y[i]});
  report.Rule(29);
}

}  // namespace gado
