#pragma once

#include <span>
#include <vector>

#include "base/report.h"
#include "refinement/search_field.h"

namespace gado {

/// Walks over all combinations of the grid points of some ranges, the last range fastest.
class ScanGrid {
 public:
  explicit ScanGrid(std::span<const SrchGroup> ranges) : ranges_(ranges), counters_(ranges.size()) {}

  int Counter(int range) const { return counters_[range]; }
  double Value(int range) const { return ranges_[range].GridValue(counters_[range]); }

  /// Goes to the next point; false after the last.
  bool Advance();

 private:
  std::span<const SrchGroup> ranges_;
  std::vector<int> counters_;
};

/// The table of a scan that has found these values of X^2 at the first points of the grid. A value that is
/// not finite is shown as a dash.
void SrchPrnResults(Report& report, std::span<const SrchGroup> ranges, std::span<const double> X2);

}  // namespace gado
