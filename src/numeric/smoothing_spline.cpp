// The level of a smoothing spline is met by Newton's method on its Lagrange multiplier; the search for the
// least level that keeps a limit of inflection points is made by growth and bisection.

#include "numeric/smoothing_spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "numeric/smoothing_spline_trial.h"

namespace gado {
namespace {

/// The data of a spline, and what does not depend on its level. A search over levels takes the first
/// trial once for all its fits.
struct SplineData {
  Values x, y, dy;
  std::vector<double> weights;         // 1/dy^2
  std::vector<double> yJumps;          // Q^T y
  std::optional<Trial> interpolating;  // p = 0
};

SplineData PrepareSpline(Values x, Values y, Values dy) {
  std::vector<double> weights;
  for (const double sigma : dy) weights.push_back(1 / (sigma * sigma));
  return {x, y, dy, std::move(weights), SlopeJumps(x, y), {}};
}

/// Newton's method on the root of the sum, from p = 0, where the spline interpolates. The sum rises with
/// p, so the trials bracket the answer, and a step that would leave the bracket halves it instead.
Trial FindMultiplier(Report& report, const SplineData& data, double S) {
  constexpr int kMaxUpdates = 100;
  constexpr double kTolerance = 1e-10;
  const Values x = data.x, dy = data.dy, weights = data.weights, yJumps = data.yJumps;
  double low = 0, high = std::numeric_limits<double>::infinity();
  double bestBelow = -S;
  Trial trial = data.interpolating ? *data.interpolating : TryMultiplier(x, yJumps, dy, weights, 0);
  for (int updates = 0; updates < kMaxUpdates; ++updates) {
    const double p = trial.p, reached = trial.e * p * p;
    const bool lostInRounding = !(reached > bestBelow && trial.h > 0);
    if (lostInRounding || std::abs(reached - S) <= kTolerance * S) return trial;
    if (reached < S) bestBelow = reached;
    (reached < S ? low : high) = p;
    if (low >= (1 - kTolerance) * high) return trial;

    const double newton = p + (S - reached) / ((std::sqrt(S / trial.e) + p) * trial.h);
    Trial next =
        TryMultiplier(x, yJumps, dy, weights, low < newton && newton < high ? newton : (low + high) / 2);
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
    add_scaled(a, -1, trial.r);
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

/// The level is searched from a fixed start to a fixed tolerance, 1e-5 in the squared unit of the standard
/// deviations. So they are taken in a unit of the curve's own, the power of two next to a thousandth of its
/// largest value: the search then meets a curve of any unit at the same levels and finds the same line and
/// count of inflections, and its tolerance is small beside a level that noise of a part in 1e5 or more sets.
/// A power of two leaves the fits exact.
std::vector<double> SigmasForSize(Values y, Values dy) {
  constexpr int kUnitBelowSize = 10;
  int exponent = 0;
  const double size = max_abs(y);
  if (std::isfinite(size)) std::frexp(size, &exponent);
  exponent -= kUnitBelowSize;
  std::vector<double> sigmas(y.size());
  for (int i = 0; i < Count(y); ++i) sigmas[i] = std::ldexp(dy.empty() ? 1 : dy[i], exponent);
  return sigmas;
}

}  // namespace

SmoothingSpline Spline(Report& report, Values x, Values y, Values dy, double S) {
  if (Count(x) < 2) FatalError("Spline> A spline needs at least 2 points.");
  if (std::ranges::count_if(dy, [](double sigma) { return 1 / (sigma * sigma) > 0; }) < 2) {
    FatalError("Spline> A spline needs at least 2 points of a weight above 0.");
  }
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
  data.interpolating = TryMultiplier(x, data.yJumps, sigmas, data.weights, 0);
  const LevelSearch search{report, data, limit, show};
  const SmoothingSpline spline = FitSpline(report, data, search.Bisect(search.Grow()));

  return {with_straight_ends(x, spline.a), count_inflections(x, spline)};
}

}  // namespace gado
