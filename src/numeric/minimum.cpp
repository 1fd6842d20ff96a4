#include "numeric/minimum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace gado {
namespace {

constexpr double kGoldenRatio = 1.618034;
constexpr double kLongPart = 0.61803399, kShortPart = 0.38196601;

/// In this many golden steps an interval grows or shrinks by 40 powers of ten.
constexpr int kMaxSteps = 200;

Sample At(const Function& f, double x) {
  const double value = f(x);
  return {x, std::isnan(value) ? std::numeric_limits<double>::infinity() : value};
}

Sample GoldenStep(const Function& f, const Sample& b, const Sample& c) {
  return At(f, c.x + kGoldenRatio * (c.x - b.x));
}

bool Between(double x, double from, double to) { return (from - x) * (x - to) > 0; }

/// The vertex of the parabola through three points; far away if they lie on a line.
double Vertex(const Sample& a, const Sample& b, const Sample& c) {
  const double r = (b.x - a.x) * (b.f - c.f);
  const double q = (b.x - c.x) * (b.f - a.f);
  const double curvature = std::copysign(std::max(std::abs(q - r), 1e-20), q - r);
  return b.x - ((b.x - c.x) * q - (b.x - a.x) * r) / (2 * curvature);
}

/// From three falling points to the next three, by way of their parabola where that helps.
Bracket StepDownhill(const Function& f, const Sample& a, const Sample& b, const Sample& c) {
  const double vertex = Vertex(a, b, c);
  const double farthest = b.x + 100 * (c.x - b.x);
  if (Between(vertex, b.x, c.x)) {
    const Sample inner = At(f, vertex);
    if (inner.f < c.f) return {b, inner, c};
    if (inner.f > b.f) return {a, b, inner};
  } else if (Between(vertex, c.x, farthest)) {
    const Sample outer = At(f, vertex);
    if (outer.f < c.f) return {c, outer, GoldenStep(f, c, outer)};
    return {b, c, outer};
  } else if ((vertex - farthest) * (farthest - c.x) >= 0) {
    return {b, c, At(f, farthest)};
  }
  return {b, c, GoldenStep(f, b, c)};
}

}  // namespace

Bracket bracket_minimum(double ax, double bx, const Function& f) {
  Sample a = At(f, ax), b = At(f, bx);
  if (b.f > a.f) std::swap(a, b);
  Bracket bracket{a, b, GoldenStep(f, a, b)};
  for (int step = 0; bracket.b.f > bracket.c.f; ++step) {
    if (step == kMaxSteps || !(std::abs(bracket.c.x) < 1e100)) {
      return {bracket.b, bracket.c, bracket.c, false};
    }
    bracket = StepDownhill(f, bracket.a, bracket.b, bracket.c);
  }
  return bracket;
}

Sample golden_section(const Bracket& bracket, const Function& f, double tolerance) {
  // `near` is the inner point on the side of `from`, `far` that on the side of `to`.
  double from = bracket.a.x, to = bracket.c.x;
  const double middle = bracket.b.x;
  const bool longerAhead = std::abs(to - middle) > std::abs(middle - from);
  Sample near = At(f, longerAhead ? middle : middle - kShortPart * (middle - from));
  Sample far = At(f, longerAhead ? middle + kShortPart * (to - middle) : middle);

  for (int step = 0; step < kMaxSteps && near.x != far.x; ++step) {
    if (!(std::abs(to - from) > tolerance * (std::abs(near.x) + std::abs(far.x)))) break;
    if (near.f > far.f) {
      from = std::exchange(near, far).x;
      far = At(f, kLongPart * near.x + kShortPart * to);
    } else {
      to = std::exchange(far, near).x;
      near = At(f, kLongPart * far.x + kShortPart * from);
    }
  }
  return near.f < far.f ? near : far;
}

}  // namespace gado
