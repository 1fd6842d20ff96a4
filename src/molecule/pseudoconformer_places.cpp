#include "molecule/pseudoconformer_places.h"

#include <algorithm>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "molecule/populations.h"

namespace gado {
namespace {

/// A share this close below a whole number is that number. It covers angles given in radians to six places.
constexpr double kCountTolerance = 1e-4;

/// The lengths from which the sketch goes on in a new line, before a coordinate and before a dot.
constexpr int kWidthBeforeEnd = 63, kWidthBeforeDot = 68;

/// The ends of the intervals, ascending. Only a single interval keeps the direction in which it was given.
std::vector<double> IntervalEnds(std::span<const Molecule> named) {
  std::vector<double> ends;
  for (const Molecule& pseudoconformer : named) ends.push_back(GdynGetCoord(pseudoconformer));
  if (Count(ends) > 2) std::ranges::sort(ends);
  return ends;
}

/// How many of the extra points go into each interval. With equal steps everywhere, the extra points and
/// the intervals together count the steps, and each interval holds its share of them; the last takes what
/// rounding down has left.
std::vector<int> IntervalCounts(const std::vector<double>& ends, int extra) {
  const int intervals = Count(ends) - 1;
  const double range = ends.back() - ends.front();
  std::vector<int> counts;
  int left = extra;
  for (int i = 0; i < intervals - 1; ++i) {
    const double share = (extra + intervals) * ((ends[i + 1] - ends[i]) / range) - 1 + kCountTolerance;
    if (!(share >= 0)) FatalError("Bad number of pseudoconformers. (ret=1).\n");
    counts.push_back(static_cast<int>(share));
    left -= counts.back();
  }
  if (left < 0) FatalError("Bad number of pseudoconformers (ret=2).\n");
  counts.push_back(left);
  return counts;
}

void Sketch(Report& report, const std::vector<double>& ends, const std::vector<int>& counts) {
  std::string line = "PS=> ";
  const auto add = [&](const std::string& item, int width) {
    if (Count(line) > width) {
      report.NoteComputed(line);
      report.OutPrint("%s \n", std::exchange(line, "").c_str());
    }
    line += item;
  };
  for (int i = 0; i < Count(counts); ++i) {
    add(Format("[%1.2f]", ends[i]), kWidthBeforeEnd);
    for (int k = 0; k < counts[i]; ++k) add(".", kWidthBeforeDot);
  }
  add(Format("[%1.2f]", ends.back()), kWidthBeforeEnd);
  report.NoteComputed(line);
  report.OutPrint("%s \n", line.c_str());
}

}  // namespace

void SetDinamicCoord(Report& report, Molecule& mol) {
  const std::vector<double> ends = IntervalEnds(NamedPs(mol));
  if (Count(ends) < 2) {
    report.OutPrint("%s> Additional pseudoconformers need two base ones to lie between.\n", mol.name.c_str());
    FatalError("SetDinamicCoord memory alloc fails!");
  }
  const std::vector<int> counts = IntervalCounts(ends, Count(ExtraPs(mol)));
  auto extra = ExtraPs(mol).begin();
  for (int i = 0; i < Count(counts); ++i) {
    const double step = (ends[i + 1] - ends[i]) / (counts[i] + 1);
    for (int k = 1; k <= counts[i]; ++k) GdynSetCoord(*extra++, ends[i] + step * k);
  }
  Sketch(report, ends, counts);
}

}  // namespace gado
