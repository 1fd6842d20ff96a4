#include "experiment/images/intscan/centre_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/constants.h"
#include "base/count.h"
#include "experiment/images/intscan/row_blocks.h"

namespace gado {
namespace {

constexpr int kCandidates = 101;  // along each side
constexpr int kFirstReach = 3;    // coarse steps to either side of the best, where the finer search begins
constexpr int kRefined = 8;       // of the best candidates
constexpr int kCircles = 3, kRays = 72;
constexpr double kNoScore = 1e30;

/// Points around the origin, in pixels.
struct Circle {
  double radius = 0;
  std::array<double, kRays> x = {}, y = {};
};
using Circles = std::array<Circle, kCircles>;

/// The pixel values on a circle: how many count, and the sum of their squared deviations from their mean.
struct Spread {
  int count = 0;
  double squares = 0;
};

struct Score {
  Corner centre = {};
  double value = kNoScore;
  std::array<Spread, kCircles> circles = {};
};

Circles CirclesFor(const Raster& pixels) {
  const double outer = 0.45 * std::max(pixels.Rows(), pixels.Columns());
  Circles circles;
  for (int c = 0; c < kCircles; ++c) {
    Circle& circle = circles[c];
    circle.radius = outer * (c + 1) / kCircles;
    for (int ray = 0; ray < kRays; ++ray) {
      circle.x[ray] = circle.radius * std::cos(2 * kPi * ray / kRays);
      circle.y[ray] = circle.radius * std::sin(2 * kPi * ray / kRays);
    }
  }
  return circles;
}

Spread SpreadOn(const Raster& pixels, const Circle& circle, Corner centre) {
  int count = 0;
  double sum = 0, squares = 0;  // of whole numbers, and so exact
  for (int ray = 0; ray < kRays; ++ray) {
    const double x = centre.x + circle.x[ray], y = centre.y + circle.y[ray];
    if (x < 0 || y < 0 || x >= pixels.Columns() || y >= pixels.Rows()) continue;
    const double value = pixels(static_cast<int>(y), static_cast<int>(x));
    count += value != 0;
    sum += value;
    squares += value * value;
  }
  return {count, count > 0 ? (count * squares - sum * sum) / count : 0};
}

/// The variance of the pixel values along the circles.
Score IntCenterScore(const Raster& pixels, const Circles& circles, Corner centre) {
  Score score = {centre};
  if (!pixels.Contains(centre.y, centre.x)) return score;
  Spread total;
  for (int c = 0; c < kCircles; ++c) {
    score.circles[c] = SpreadOn(pixels, circles[c], centre);
    total.count += score.circles[c].count;
    total.squares += score.circles[c].squares;
  }
  if (total.count > 0) score.value = total.squares / total.count;
  return score;
}

void PrnScore(Report& report, const Score& score, const Circles& circles) {
  const auto& [inner, middle, outer] = score.circles;
  report.OutPrint("%d,%d -> %f (%f,%f,%f) N(%d,%d,%d) R(%f,%f,%f) \n", score.centre.x, score.centre.y,
                  score.value, inner.squares, middle.squares, outer.squares, inner.count, middle.count,
                  outer.count, circles[0].radius, circles[1].radius, circles[2].radius);
}

/// The score is flat beyond about a quarter of the spacing of the rings, and the coarse steps can be wider
/// than that: the best of them may lie anywhere on the flat. So the search goes on around it, on steps half
/// as long each time and over two of the former steps to either side, down to single pixels. The first
/// round reaches further, over the flat.
Score Refine(Report& report, const Settings& settings, const Raster& pixels, const Circles& circles,
             Score best, Corner step) {
  int reach = 2 * kFirstReach;
  while (step.x > 1 || step.y > 1) {
    step = {std::max(step.x / 2, 1), std::max(step.y / 2, 1)};
    const Corner around = best.centre;
    for (int i = -reach; i <= reach; ++i) {
      for (int j = -reach; j <= reach; ++j) {
        const Score score = IntCenterScore(pixels, circles, {around.x + i * step.x, around.y + j * step.y});
        if (settings.debug > 1 && pixels.Contains(score.centre.y, score.centre.x)) {
          PrnScore(report, score, circles);
        }
        if (score.value < best.value) best = score;
      }
    }
    reach = 4;
  }
  return best;
}

}  // namespace

Corner SearchCentre(Report& report, const Settings& settings, const Raster& pixels) {
  const Circles circles = CirclesFor(pixels);
  const Corner step = {pixels.Columns() / (kCandidates - 1), pixels.Rows() / (kCandidates - 1)};
  std::vector<Score> scores(kCandidates * kCandidates);
  RunBlocks(ImageWorkers(settings.CpuNum), kCandidates, [&](int i) {
    for (int j = 0; j < kCandidates; ++j) {
      scores[i * kCandidates + j] = IntCenterScore(pixels, circles, {i * step.x, j * step.y});
    }
  });
  for (const Score& score : scores) {
    if (settings.debug > 1 && pixels.Contains(score.centre.y, score.centre.x)) {
      PrnScore(report, score, circles);
    }
  }
  // Near the edge of the image the circles keep few points, and a corner can look as even as the centre
  // does from a candidate a millimetre off. Only the finer steps tell them apart, so several of the best
  // candidates are refined.
  std::ranges::stable_sort(scores, {}, &Score::value);
  Score best = Refine(report, settings, pixels, circles, scores[0], step);
  for (int k = 1; k < std::min(kRefined, Count(scores)); ++k) {
    const Score refined = Refine(report, settings, pixels, circles, scores[k], step);
    if (refined.value < best.value) best = refined;
  }
  return best.centre;
}

}  // namespace gado
