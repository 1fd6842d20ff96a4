/*
 * Computes intensity curves from closed formulas, so that fits can be compared with a known
 * answer. Sampled lays out the grid, stores the molecular part and adds noise to the intensity it
 * is given. One curve is already levelled; the other includes the sector and the atomic
 * scattering.
 */
#include "support/planted_curve.h"

#include <cmath>

#include "numeric/function.h"
#include "numeric/random.h"

namespace gado {
namespace {

constexpr int kPoints = 300;

IntCurve Sampled(const Function& intensity, double noise) {
  std::vector<double> s(kPoints);
  // The grid runs from 2 to 31.9.
  for (int k = 0; k < kPoints; ++k) s[k] = 2 + 0.1 * k;
  IntCurve curve;
  IntAllocCurve(curve, s);
  // The fixed seed gives the same noise sequence in each curve.
  Random random(1);
  for (int k = 0; k < kPoints; ++k) {
    curve.sMth[k] = PlantedSms(s[k]);
    // A uniform number less 0.5 has the variance 1/12, so √12 brings the standard deviation to
    // `noise`. For 0.01 the largest deviation is about 1.7 percent.
    curve.I[k] = intensity(s[k]) * (1 + noise * std::sqrt(12) * (random.random_uniform() - 0.5));
  }
  return curve;
}

/// Before it is divided by its value at the rim, r = 60 mm.
double Opening(double r) { return r * r * r * (1 + 0.05 * std::sin(r / 15)); }

double PlantedIat(double s) { return 3e5 / std::pow(s * s + 4, 2); }

}  // namespace

double PlantedSms(double s) {
  return 0.45 * std::exp(-0.0013 * s * s) * std::sin(1.767 * s) +
         0.9 * std::exp(-0.0025 * s * s) * std::sin(2.886 * s);
}

double PlantedBackground(double s) { return 0.5 + std::exp(-s * s / 300); }

IntCurve PlantedCurve(double scale, double noise) {
  IntCurve curve =
      Sampled([&](double s) { return PlantedBackground(s) * (1 + scale * PlantedSms(s) / s); }, noise);
  curve.Scale = scale;
  return curve;
}

SectorFunction PlantedSector() {
  std::vector<double> r, opening;
  for (int mm = 1; mm <= 60; ++mm) {
    r.push_back(mm);
    opening.push_back(Opening(mm));
  }
  SectorFunction sector;
  SecCheck({}, sector, SectorKind::Total, r, opening);
  return sector;
}

double PlantedExtraneous(double s) { return 0.05 + 0.0002 * s * s; }

IntCurve PlantedSectorCurve(double t, double noise) {
  constexpr double kNtoP = 220, kStoP = 20, kLambda = 0.05;
  const auto intensity = [&](double s) {
    // The sine is that of half the scattering angle; the next line forms the tangent of the whole
    // angle and multiplies it by the distance of 200 mm. At s = 31.9 this gives r ≈ 52 mm, inside
    // the rim at 60.
    const double sine = s * kLambda / (4 * kPi), cosine = std::sqrt(1 - sine * sine);
    const double r = (kNtoP - kStoP) * 2 * sine * cosine / (1 - 2 * sine * sine);
    return t * Opening(r) / Opening(60) * PlantedIat(s) * (1 + PlantedExtraneous(s) + PlantedSms(s) / s);
  };
  IntCurve curve = Sampled(intensity, noise);
  for (int k = 0; k < kPoints; ++k) curve.Iat[k] = PlantedIat(curve.s[k]);
  curve.NtoP = kNtoP;
  curve.StoP = kStoP;
  curve.Lambda = kLambda;
  return curve;
}

}  // namespace gado
