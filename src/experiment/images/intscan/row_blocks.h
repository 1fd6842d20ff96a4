#pragma once

#include <algorithm>
#include <vector>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/workers.h"

// How a pass over the pixels of an image is spread over the workers.

namespace gado {

/// The rows from `begin` up to, but not at, `end`.
struct RowRange {
  int begin = 0, end = 0;
};

inline Workers ImageWorkers(int cpuNum) {
  return {cpuNum, [] { FatalError("%s", "IntScan> Can't start thread."); }};
}

/// Enough ranges to keep all workers busy to the end, and few enough that each may have large sums.
inline std::vector<RowRange> CutRows(int rows) {
  const Blocks blocks = {rows, std::max(16, rows / 128)};
  std::vector<RowRange> ranges;
  for (int block = 0; block < blocks.Count(); ++block) {
    ranges.push_back({blocks.Begin(block), blocks.End(block)});
  }
  return ranges;
}

/// The sum over all rows of what `addRow(row, sum)` adds to a `Sum`, in an order that the ranges alone fix.
template <class Sum, class AddRow>
Sum SumOverRows(const Workers& workers, const std::vector<RowRange>& ranges, AddRow addRow) {
  std::vector<Sum> parts(ranges.size());
  RunBlocks(workers, Count(ranges), [&](int block) {
    Sum part = {};
    for (int row = ranges[block].begin; row < ranges[block].end; ++row) addRow(row, part);
    parts[block] = part;
  });
  Sum total = {};
  for (const Sum& part : parts) total += part;
  return total;
}

/// Calls `body(row)` for every row.
template <class Body>
void ForEachRow(const Workers& workers, const std::vector<RowRange>& ranges, Body body) {
  RunBlocks(workers, Count(ranges), [&](int block) {
    for (int row = ranges[block].begin; row < ranges[block].end; ++row) body(row);
  });
}

}  // namespace gado
