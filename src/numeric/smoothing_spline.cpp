// In Reinsch's notation: Q^T takes values at the knots to their second divided differences, T couples the
// coefficients c of neighbouring knots, and D holds the standard deviations. For a multiplier p the spline
// follows from (T + p Q^T D^2 Q) c = Q^T y and a = y - p D^2 Q c.

#include "numeric/smoothing_spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"

namespace gado {
namespace {

/// The jump of the slope of the broken line through (x, v) at each knot, the slope being 0 outside. For
/// a v that is 0 at both ends this is Q v; at the inner knots it is Q^T v.
std::vector<double> SlopeJumps(Values x, Values v) {
  std::vector<double> jumps(x.size());
  for (int i = 0; i + 1 < Count(x); ++i) {
    const double slope = (v[i + 1] - v[i]) / (x[i + 1] - x[i]);
    jumps[i] += slope;
    jumps[i + 1] -= slope;
  }
  return jumps;
}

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

/// The solution for one multiplier. The weighted squared residuals add up to e p^2, and de/dp = -2 f.
struct Trial {
  double p = 0, e = 0, f = 0;
  std::vector<double> c, pull;  // pull = D^2 Q c
};

/// yJumps is Q^T y, which is the same for every multiplier.
Trial TryMultiplier(Values x, Values yJumps, Values dy, double p) {
  const BandSystem system(x, dy, p);
  Trial trial;
  trial.p = p;
  trial.c = system.Solve({yJumps.begin(), yJumps.end()});
  trial.pull = SlopeJumps(x, trial.c);
  for (int i = 0; i < Count(x); ++i) {
    const double weighted = trial.pull[i] * dy[i];
    trial.e += weighted * weighted;
    trial.pull[i] = weighted * dy[i];
  }
  const std::vector<double> change = SlopeJumps(x, trial.pull);
  trial.f = dot(change, system.Solve(change));
  return trial;
}

/// The data of a spline, and what does not depend on its level. A search over levels takes the first
/// trial once for all its fits.
struct SplineData {
  Values x, y, dy;
  std::vector<double> yJumps;          // Q^T y
  std::optional<Trial> interpolating;  // p = 0
};

SplineData PrepareSpline(Values x, Values y, Values dy) { return {x, y, dy, SlopeJumps(x, y), {}}; }

/// Newton's method on the root of the sum, from p = 0, where the spline interpolates. The sum rises with
/// p, so the trials bracket the answer, and a step that would leave the bracket halves it instead.
Trial FindMultiplier(Report& report, const SplineData& data, double S) {
  constexpr int kMaxUpdates = 100;
  constexpr double kTolerance = 1e-10;
  const Values x = data.x, dy = data.dy, yJumps = data.yJumps;
  double low = 0, high = std::numeric_limits<double>::infinity();
  double bestBelow = -S;
  Trial trial = data.interpolating ? *data.interpolating : TryMultiplier(x, yJumps, dy, 0);
  for (int updates = 0; updates < kMaxUpdates; ++updates) {
    const double p = trial.p, reached = trial.e * p * p;
    const double denominator = trial.e - p * trial.f;
    const bool lostInRounding = !(reached > bestBelow && denominator > 0);
    if (lostInRounding || std::abs(reached - S) <= kTolerance * S) return trial;
    if (reached < S) bestBelow = reached;
    (reached < S ? low : high) = p;
    if (low >= (1 - kTolerance) * high) return trial;

    const double newton = p + (S - reached) / ((std::sqrt(S / trial.e) + p) * denominator);
    Trial next = TryMultiplier(x, yJumps, dy, low < newton && newton < high ? newton : (low + high) / 2);
    if (!std::isfinite(next.e * next.p)) return trial;
    trial = std::move(next);
  }
  report.OutPrint(" Spline> Warning! Limit of 100 iterations exceeded! \n");
  return trial;
}

/// The weighted least-squares line at the knots, if it is within the level. No finite multiplier gives it.
std::optional<std::vector<double>> LineWithin(Values x, Values y, Values dy, double S) {
  const auto sum = [&](const auto& term) {
    double total = 0;
    for (int i = 0; i < Count(x); ++i) total += term(i) / (dy[i] * dy[i]);
    return total;
  };
  const double weight = sum([](int) { return 1.0; });
  const double meanX = sum([&](int i) { return x[i]; }) / weight;
  const double meanY = sum([&](int i) { return y[i]; }) / weight;
  const double slope = sum([&](int i) { return (x[i] - meanX) * (y[i] - meanY); }) /
                       sum([&](int i) { return (x[i] - meanX) * (x[i] - meanX); });
  std::vector<double> line;
  for (const double at : x) line.push_back(meanY + slope * (at - meanX));
  if (sum([&](int i) { return (line[i] - y[i]) * (line[i] - y[i]); }) <= S) return line;
  return std::nullopt;
}

/// The spline of the prepared data at the level S.
SmoothingSpline FitSpline(Report& report, const SplineData& data, double S) {
  const Values x = data.x, y = data.y, dy = data.dy;
  SmoothingSpline spline;
  auto& [a, b, c, d] = spline;
  if (auto line = LineWithin(x, y, dy, S)) {
    a = std::move(*line);
    c.resize(x.size());
  } else {
    Trial trial = FindMultiplier(report, data, S);
    a.assign(y.begin(), y.end());
    add_scaled(a, -trial.p, trial.pull);
    c = std::move(trial.c);
  }
  for (int i = 0; i + 1 < Count(x); ++i) {
    const double h = x[i + 1] - x[i];
    d.push_back((c[i + 1] - c[i]) / (3 * h));
    b.push_back((a[i + 1] - a[i]) / h - (h * d[i] + c[i]) * h);
  }
  return spline;
}

int Sign(double value) { return (value > 0) - (value < 0); }

/// The search for the least level at which a curve keeps to its limit of inflection points.
struct LevelSearch {
  Report& report;
  const SplineData& data;
  int limit;
  bool show;

  int InflectionsAt(double level) const {
    PausePoint();
    if (show) report.ShowCoolChar();
    return count_inflections(data.x, FitSpline(report, data, level));
  }

  double Grow() const {
    constexpr int kMaxFits = 501;
    double level = 1;
    for (int fits = 1; fits < kMaxFits; ++fits, level *= 1.1) {
      if (InflectionsAt(level) <= limit) return level;
    }
    if (show) {
      report.OutPrint("   Warn: %d init. iterations in approx. spline ", kMaxFits);
      report.OutPrint("  L=%d  Dmax=%1.4e \n", InflectionsAt(level), level);
    }
    return level;
  }

  /// A high level cannot be halved down to a small tolerance, so the tolerance grows with the steps.
  double Bisect(double high) const {
    constexpr int kStepsPerTolerance = 51;
    double low = 0, tolerance = 1e-5;
    for (int step = 1; high - low >= tolerance; ++step) {
      const double level = (low + high) * 0.5;
      const bool smoothEnough = InflectionsAt(level) <= limit;
      if (step % kStepsPerTolerance == 0) {
        report.OutPrint(" Warning! Cyclic redundancy detected in spline approximation.\n");
        report.OutPrint("          Epsilon increased. Use line carefully! \n");
        report.OutPrint("Dmin=%f Dmax=%f Eps=%f \n", low, high, tolerance);
        tolerance *= 10;
      }
      (smoothEnough ? high : low) = level;
    }
    return high;
  }
};

void ContinueLine(Values x, std::vector<double>& y, int end, int near, int far) {
  y[end] = y[near] + (y[far] - y[near]) / (x[far] - x[near]) * (x[end] - x[near]);
}

/// The level is searched to a fixed tolerance, which suits values of about 1 or more: with much smaller ones
/// the line would come out all but straight. Their standard deviations shrink with them by a power of two.
std::vector<double> SigmasForSize(Values y, Values dy) {
  int exponent = 0;
  std::frexp(std::min(max_abs(y), 0.5), &exponent);
  std::vector<double> sigmas(y.size());
  for (int i = 0; i < Count(y); ++i) sigmas[i] = std::ldexp(dy.empty() ? 1 : dy[i], exponent);
  return sigmas;
}

}  // namespace

SmoothingSpline Spline(Report& report, Values x, Values y, Values dy, double S) {
  if (Count(x) < 2) FatalError("Spline> A spline needs at least 2 points.");
  return FitSpline(report, PrepareSpline(x, y, dy), S);
}

int count_inflections(Values x, const SmoothingSpline& spline) {
  constexpr int kSamples = 100;
  int changes = 0, previous = 0;
  const auto walk = [&](int sign) {
    if (previous != 0 && sign != previous) ++changes;
    previous = sign;
  };
  for (int i = 0; i + 2 < Count(x); ++i) {
    const auto signAt = [&](int k) {
      return Sign(2 * spline.c[i] + 6 * spline.d[i] * (k * (x[i + 1] - x[i]) / kSamples));
    };
    // The second derivative is linear here, and rounding keeps the samples in order: their signs run from
    // the first to the last, with at most a 0 between two opposite ones, which changes neither the count
    // nor the sign that the next interval starts from. So the two end samples tell what all would.
    walk(signAt(0));
    walk(signAt(kSamples - 1));
  }
  return changes;
}

std::vector<double> with_straight_ends(Values x, std::vector<double> y) {
  const int n = Count(x);
  ContinueLine(x, y, n - 1, n - 2, n - 3);
  ContinueLine(x, y, 0, 1, 2);
  return y;
}

SmoothedCurve spline_approx(Report& report, Values x, Values y, Values dy, int limit, bool show) {
  const int n = Count(x);
  if (n < 4) FatalError("spline_approx> A smoothed line needs at least 4 points.");
  const std::vector<double> sigmas = SigmasForSize(y, dy);
  SplineData data = PrepareSpline(x, y, sigmas);
  data.interpolating = TryMultiplier(x, data.yJumps, sigmas, 0);
  const LevelSearch search{report, data, limit, show};
  const SmoothingSpline spline = FitSpline(report, data, search.Bisect(search.Grow()));

  return {with_straight_ends(x, spline.a), count_inflections(x, spline)};
}

}  // namespace gado
