#pragma once

#include <vector>

#include "numeric/matrix.h"

namespace gado {

/// The median, leaving out zeros if nothing is smaller; 0 when fewer than two values remain.
double median_nonzero(std::vector<double> values);

/// The i with table[i] <= x < table[i + 1] in an ascending table; -1 when there is none. `guess` is tried
/// first and receives the result.
int locate_index(double x, int& guess, Values table);

/// The factor that brings one curve onto another. Messages print the code of a failure.
struct CurveScale {
  enum class Failure { None = 0, NoOverlap = 1, NoSignal = 2 };
  Failure failure = Failure::None;
  double k = 1;
};

/// The least-squares k with k B = A, over the points of A from the first x of B up to, but not at, its
/// last. B is interpolated by a natural spline.
CurveScale Average(Values xA, Values yA, Values xB, Values yB);

}  // namespace gado
