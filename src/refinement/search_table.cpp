/*
 * Prints the X^2 values of a scan, as a list for one range or as a table for several, and steps
 * the grid counters that give the values their places. The values carry no coordinates, so
 * PrintBlocks advances a ScanGrid of its own once per value; this holds only while they come in
 * the order in which the search walked the same grid. A scan cut short has fewer values than grid
 * points, and the output ends with the last value.
 */
#include "refinement/search_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/count.h"
#include "base/format.h"
#include "base/pause.h"

namespace gado {
namespace {

std::string Cell(double value) { return std::isfinite(value) ? FmtNumberShort(value, 6) : "-"; }

void PrintList(Report& report, std::span<const SrchGroup> ranges, std::span<const double> X2) {
  constexpr int kRuleLength = 31;
  report.Write(" One-dimension scan results: \n");
  report.Rule(kRuleLength);
  for (int k = 0; k < Count(X2); ++k) {
    PausePoint();
    report.Write(" %-12s  %15s \n", Cell(ranges.front().GridValue(k)).c_str(), Cell(X2[k]).c_str());
  }
  report.Rule(kRuleLength);
}

/// The values of the last range between two rules, without the last line end.
void PrintColumnHeads(Report& report, const SrchGroup& range, int columns) {
  const std::string rule = " =================== " + std::string(12L * columns, '-');
  report.Write("%s\n        BLOCS        ", rule.c_str());
  for (int k = 0; k < columns; ++k) report.Write("%12s", Cell(range.GridValue(k)).c_str());
  report.Write(" \n%s", rule.c_str());
}

/// The last range makes the columns, the one before it the rows, and all others the blocks.
void StartRow(Report& report, const ScanGrid& grid, int n) {
  // At the start of a row, a row counter of 0 means that an outer range has moved or that this is
  // the first row. With two ranges there is no outer one, and no such line.
  if (n > 2 && grid.Counter(n - 2) == 0) {
    report.Write("\n");
    for (int i = 0; i < n - 2; ++i) report.Write(" Par(%d)=%f", i + 1, grid.Value(i));
  }
  report.Write("\n %-20s", Cell(grid.Value(n - 2)).c_str());
}

void PrintBlocks(Report& report, std::span<const SrchGroup> ranges, std::span<const double> X2) {
  const int n = Count(ranges);
  // If the scan ended within its first row, only the columns that have a value get a heading.
  const int columns = static_cast<int>(std::min<std::size_t>(ranges.back().Points, X2.size()));
  report.Write(" Multi-dimension scan results: \n\n");
  report.Write(" Par. %4d values:   Parameter %d values: \n", n - 1, n);
  PrintColumnHeads(report, ranges.back(), columns);
  ScanGrid grid(ranges);
  for (const double value : X2) {
    PausePoint();
    if (grid.Counter(n - 1) == 0) StartRow(report, grid, n);
    report.Write("%12s", Cell(value).c_str());
    grid.Advance();
  }
  report.Write("\n");
  PrintColumnHeads(report, ranges.back(), columns);
  report.Write("\n");
}

}  // namespace

// Counts like an odometer. With 2 and 3 points, counters 0,2 go to 1,0; after 1,2 they are back at
// 0,0 and the result is false.
bool ScanGrid::Advance() {
  for (int i = Count(ranges_) - 1; i >= 0; --i) {
    if (++counters_[i] < ranges_[i].Points) return true;
    counters_[i] = 0;
  }
  return false;
}

void SrchPrnResults(Report& report, std::span<const SrchGroup> ranges, std::span<const double> X2) {
  if (ranges.size() == 1) return PrintList(report, ranges, X2);
  PrintBlocks(report, ranges, X2);
}

}  // namespace gado
