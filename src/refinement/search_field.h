#pragma once

#include <optional>
#include <vector>

#include "base/field_reader.h"
#include "base/report.h"

namespace gado {

/// The values that a search gives to one refinement group.
struct SrchGroup {
  int Group = 0;
  int Points = 1;
  double From = 0, To = 0;

  /// From at 0 and To at 1.
  double At(double part) const { return From + (To - From) * part; }

  /// Grid point 0..Points-1.
  double GridValue(int k) const { return k == 0 ? From : From + (To - From) * k / (Points - 1); }
};

/// Reads lines of group, first value, number of points and last value. The values stay in the units of the
/// job file.
std::optional<std::vector<SrchGroup>> SrchReadJob(Report& report, const FieldSource& source);

}  // namespace gado
