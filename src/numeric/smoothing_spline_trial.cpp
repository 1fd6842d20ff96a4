// In Reinsch's notation: Q^T takes values at the knots to their second divided differences, T couples the
// coefficients c of neighbouring knots, and w = 1/dy^2 are the weights. For a multiplier p the residuals
// r = y - a and the coefficients follow from
//   T c + Q^T r = Q^T y   at the inner knots, with c = 0 at both ends,
//   p (Q c)_i = w_i r_i   at every knot.
// Reinsch eliminates r, which leaves (T + p Q^T D^2 Q) c = Q^T y with D^2 the variances: a five-diagonal
// system, well conditioned while the weights are equal. It cannot hold a weight of 0, and loses every digit
// where one variance dwarfs its neighbours. Kept whole and solved with row exchanges, the system takes any
// weights: a point of weight 0 gets (Q c)_i = 0, a knot without a jump, so the spline passes it by as if it
// were not there.

#include "numeric/smoothing_spline_trial.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/count.h"

namespace gado {
namespace {

/// Row i of a symmetric band matrix over the inner knots: the elements (i, i), (i, i + 1) and (i, i + 2).
struct BandRow {
  double diagonal = 0, next = 0, second = 0;
};

BandRow SystemRow(int i, Values x, Values dy, double p) {
  const int lastInner = Count(x) - 2;
  const auto h = [&](int k) { return x[k + 1] - x[k]; };
  const auto variance = [&](int k) { return dy[k] * dy[k]; };
  const double before = 1 / h(i - 1), after = 1 / h(i), own = -before - after;

  BandRow row;
  row.diagonal = 2 * (h(i - 1) + h(i)) / 3 + p * (variance(i - 1) * before * before +
                                                  variance(i) * own * own + variance(i + 1) * after * after);
  if (i + 1 <= lastInner) {
    row.next = h(i) / 3 + p * after * (variance(i) * own - variance(i + 1) * (after + 1 / h(i + 1)));
  }
  if (i + 2 <= lastInner) row.second = p * variance(i + 1) * after / h(i + 1);
  return row;
}

/// T + p Q^T D^2 Q as L diag L^T.
class BandSystem {
 public:
  BandSystem(Values x, Values dy, double p) : rows_(x.size()) {
    for (int i = 1; i <= LastInner(); ++i) {
      const BandRow& up = rows_[i - 1];
      const BandRow& upTwo = rows_[std::max(i - 2, 0)];
      BandRow row = SystemRow(i, x, dy, p);
      row.diagonal -= up.next * up.next * up.diagonal + upTwo.second * upTwo.second * upTwo.diagonal;
      row.next = (row.next - up.next * up.second * up.diagonal) / row.diagonal;
      row.second /= row.diagonal;
      rows_[i] = row;
    }
  }

  /// The right side at the two end knots is disregarded, and the solution is 0 there.
  std::vector<double> Solve(std::vector<double> v) const {
    v.front() = v.back() = 0;
    for (int i = 2; i <= LastInner(); ++i) {
      v[i] -= rows_[i - 1].next * v[i - 1] + rows_[i - 2].second * v[i - 2];
    }
    for (int i = LastInner(); i >= 1; --i) {
      v[i] = v[i] / rows_[i].diagonal - rows_[i].next * v[i + 1];
      if (i < LastInner()) v[i] -= rows_[i].second * v[i + 2];
    }
    return v;
  }

 private:
  int LastInner() const { return Count(rows_) - 2; }

  std::vector<BandRow> rows_;
};

/// Reinsch's own way, with r eliminated. de/dp = -2 f with f = u^T M^-1 u and u = Q^T D^2 Q c.
Trial TryEliminated(Values x, Values yJumps, Values dy, double p) {
  const BandSystem system(x, dy, p);
  Trial trial;
  trial.p = p;
  trial.c = system.Solve({yJumps.begin(), yJumps.end()});
  std::vector<double> pull = SlopeJumps(x, trial.c);  // D^2 Q c
  for (int i = 0; i < Count(x); ++i) {
    const double weighted = pull[i] * dy[i];
    trial.e += weighted * weighted;
    pull[i] = weighted * dy[i];
  }
  const std::vector<double> change = SlopeJumps(x, pull);
  trial.h = trial.e - p * dot(change, system.Solve(change));
  for (const double jump : pull) trial.r.push_back(p * jump);
  return trial;
}

/// A square band matrix with at most three elements on either side of the diagonal, brought to upper
/// triangular form by Gaussian elimination with row exchanges, which widen the rows to the right.
class BandLu {
 public:
  static constexpr int kSide = 3, kWidth = 2 * kSide + 1;

  explicit BandLu(int size) : rows_(size), steps_(size) {
    for (int i = 0; i < size; ++i) rows_[i].start = i - kSide;
  }

  double& at(int row, int col) { return rows_[row].values[col - rows_[row].start]; }

  void Factor() {
    const int size = Count(rows_);
    for (int k = 0; k < size; ++k) {
      const int last = std::min(k + kSide, size - 1);
      int pivot = k;
      for (int m = k; m <= last; ++m) {
        Rebase(rows_[m], k);
        if (std::abs(rows_[m].values[0]) > std::abs(rows_[pivot].values[0])) pivot = m;
      }
      std::swap(rows_[k], rows_[pivot]);
      Step& step = steps_[k];
      step.exchange = pivot;
      for (int m = k + 1; m <= last; ++m) {
        const double factor = rows_[m].values[0] / rows_[k].values[0];
        step.factors[m - k - 1] = factor;
        for (int j = 0; j < kWidth; ++j) rows_[m].values[j] -= factor * rows_[k].values[j];
      }
    }
  }

  std::vector<double> Solve(std::vector<double> v) const {
    const int size = Count(rows_);
    for (int k = 0; k < size; ++k) {
      std::swap(v[k], v[steps_[k].exchange]);
      for (int m = k + 1; m <= std::min(k + kSide, size - 1); ++m)
        v[m] -= steps_[k].factors[m - k - 1] * v[k];
    }
    for (int k = size - 1; k >= 0; --k) {
      for (int j = 1; j < kWidth && k + j < size; ++j) v[k] -= rows_[k].values[j] * v[k + j];
      v[k] /= rows_[k].values[0];
    }
    return v;
  }

 private:
  /// values[j] is the element in column start + j.
  struct Row {
    int start = 0;
    std::array<double, kWidth> values{};
  };
  struct Step {
    int exchange = 0;
    std::array<double, kSide> factors{};
  };

  /// Moves the row's window to begin at a column left of which it holds only zeros.
  static void Rebase(Row& row, int start) {
    const int shift = start - row.start;
    if (shift == 0) return;
    for (int j = 0; j < kWidth; ++j) row.values[j] = j + shift < kWidth ? row.values[j + shift] : 0;
    row.start = start;
  }

  std::vector<Row> rows_;
  std::vector<Step> steps_;
};

/// The unknowns c_i and r_i of knot i lie at 2 i and 2 i + 1.
int CoefficientAt(int knot) { return 2 * knot; }
int ResidualAt(int knot) { return 2 * knot + 1; }

/// The equation of knot i that ties its jump to its residual, p (Q c)_i = w_i r_i, divided by p + w_i so
/// that it stays of one size for every weight and multiplier.
struct JumpRow {
  double jump = 1, residual = 0;
};

JumpRow JumpRowAt(double weight, double p) {
  if (p + weight == 0) return {};
  return {p / (p + weight), weight / (p + weight)};
}

/// The whole system for one multiplier, factored.
BandLu FactorSystem(Values x, Values weights, double p) {
  const int n = Count(x);
  const auto h = [&](int k) { return x[k + 1] - x[k]; };
  BandLu system(2 * n);
  system.at(CoefficientAt(0), CoefficientAt(0)) = 1;
  system.at(CoefficientAt(n - 1), CoefficientAt(n - 1)) = 1;
  for (int i = 1; i + 1 < n; ++i) {
    const int row = CoefficientAt(i);
    const double before = 1 / h(i - 1), after = 1 / h(i);
    system.at(row, CoefficientAt(i)) = 2 * (h(i - 1) + h(i)) / 3;
    if (i > 1) system.at(row, CoefficientAt(i - 1)) = h(i - 1) / 3;
    if (i + 2 < n) system.at(row, CoefficientAt(i + 1)) = h(i) / 3;
    system.at(row, ResidualAt(i - 1)) = before;
    system.at(row, ResidualAt(i)) = -before - after;
    system.at(row, ResidualAt(i + 1)) = after;
  }
  for (int i = 0; i < n; ++i) {
    const int row = ResidualAt(i);
    const JumpRow tie = JumpRowAt(weights[i], p);
    if (i > 0) {
      system.at(row, CoefficientAt(i - 1)) = tie.jump / h(i - 1);
      system.at(row, CoefficientAt(i)) -= tie.jump / h(i - 1);
    }
    if (i + 1 < n) {
      system.at(row, CoefficientAt(i + 1)) = tie.jump / h(i);
      system.at(row, CoefficientAt(i)) -= tie.jump / h(i);
    }
    system.at(row, ResidualAt(i)) = -tie.residual;
  }
  system.Factor();
  return system;
}

std::vector<double> Every(Values z, int offset) {
  std::vector<double> part;
  for (int k = offset; k < Count(z); k += 2) part.push_back(z[k]);
  return part;
}

Trial TryWhole(Values x, Values yJumps, Values weights, double p) {
  const int n = Count(x);
  const BandLu system = FactorSystem(x, weights, p);
  std::vector<double> right(2 * n);
  for (int i = 1; i + 1 < n; ++i) right[CoefficientAt(i)] = yJumps[i];
  const std::vector<double> z = system.Solve(right);

  Trial trial;
  trial.p = p;
  trial.c = Every(z, 0);
  trial.r = Every(z, 1);
  // The ends are natural, and without smoothing a weighted point is met, whatever rounding the elimination
  // left: a second derivative of -1e-20 would count as a sign.
  trial.c.front() = trial.c.back() = 0;
  for (int i = 0; i < n; ++i) {
    if (p == 0 && weights[i] > 0) trial.r[i] = 0;
  }
  const std::vector<double> q = SlopeJumps(x, trial.c);
  // The change of the solution with p, from the derivative of the system.
  std::vector<double> pull(2 * n);
  for (int i = 0; i < n; ++i) {
    if (weights[i] > 0) pull[ResidualAt(i)] = -q[i] / (p + weights[i]);
  }
  const std::vector<double> dz = system.Solve(pull);
  const std::vector<double> dr = Every(dz, 1), dq = SlopeJumps(x, Every(dz, 0));
  // Where the weight outweighs p the residual is the small one, so the jump tells it more precisely.
  for (int i = 0; i < n; ++i) {
    const double w = weights[i];
    if (w == 0) continue;
    if (w >= p) {
      trial.e += q[i] * q[i] / w;
      trial.h += q[i] * (q[i] + p * dq[i]) / w;
    } else {
      trial.e += w * (trial.r[i] / p) * (trial.r[i] / p);
      trial.h += w * trial.r[i] * dr[i] / p;
    }
  }
  return trial;
}

}  // namespace

std::vector<double> SlopeJumps(Values x, Values v) {
  std::vector<double> jumps(x.size());
  for (int i = 0; i + 1 < Count(x); ++i) {
    const double slope = (v[i + 1] - v[i]) / (x[i + 1] - x[i]);
    jumps[i] += slope;
    jumps[i + 1] -= slope;
  }
  return jumps;
}

Trial TryMultiplier(Values x, Values yJumps, Values dy, Values weights, double p) {
  const bool equal = std::ranges::all_of(weights, [&](double w) { return w == weights.front() && w > 0; });
  return equal ? TryEliminated(x, yJumps, dy, p) : TryWhole(x, yJumps, weights, p);
}

}  // namespace gado
