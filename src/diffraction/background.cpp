/*
 * Splits a measured intensity curve into a smooth background and the experimental sM(s), writing
 * both into the curve. BglLine divides the theory out of the intensity, smooths what is left by
 * the method in the settings and derives sM(s) from that line; ISpline runs it quietly and then
 * takes a smooth remainder out of sM(s). BglSector instead alternates between background and
 * scale, with the sector function divided out first. All three need the theory, the scale and the
 * intensity to be set beforehand, and check between steps that values are finite, so that a
 * failure names the quantity where it first shows.
 */
#include "diffraction/background.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "base/format.h"
#include "base/pause.h"
#include "numeric/chebyshev.h"
#include "numeric/smoothing_spline.h"
#include "numeric/svd.h"

namespace gado {
namespace {

constexpr int kBlockWidth = 78;

// Enough for the polynomial methods; whatever goes through a smoothing spline needs the larger
// number below.
constexpr int kMinPoints = 3;
constexpr int kMinSplinePoints = 4;

/// The report names the coefficients of a polynomial by the letters a to z.
constexpr int kMaxPolynomDegree = 25;
constexpr int kMaxChebyshevDegree = 1000;

/// Rounds of background and scale that the line with the sector function takes.
constexpr int kSectorPasses = 10;

// Shared by the fatal check in RequirePoints and the plain report line in BglSectorReady, so both
// must pass the same three integers.
constexpr char kTooFewPoints[] = "Bgl> (%d-%d): Number of points=%d \n";

/// The curve under work, and where the words about it go.
struct Subject {
  // Because these are references, even a const Subject lets the helpers change the curve. The
  // report and the curve must outlive it.
  Report& report;
  IntCurve& curve;
  int d = 0, c = 0;  // from 1
  // Governs progress signs and the description of the method; fatal messages come regardless.
  bool shown = false;
};

Subject MakeSubject(Report& report, IntCurve& curve, CurveRef ref, BglOutput output) {
  // The order is checked here once for all methods: later code takes the first and last s as the
  // ends of the range.
  RequireAscending("Bgl", curve, ref);
  return {report, curve, ref.dist + 1, ref.curve + 1, output == BglOutput::Shown};
}

void OpenBlock(Report& report, const std::string& progress, int turns, const char* banner) {
  report.Screen("%s", progress.c_str());
  report.ShowCoolChar(Report::CoolChar::Restart);
  for (int turn = 0; turn < turns; ++turn) report.ShowCoolChar();
  report.OutPrint("\n");
  report.Rule(kBlockWidth);
  report.OutPrint("%s\n", banner);
}

void OpenSmoothingBlock(const Subject& subject, const char* banner) {
  OpenBlock(subject.report, Format("Smoothing background for (%d-%d) curve....", subject.d, subject.c), 3,
            banner);
  subject.report.OutPrint("\n");
}

// The progress sign is erased before the outcome is written, so that the outcome follows the text
// from OpenBlock on the screen.
void CloseBlock(Report& report, const char* outcome = "Ok") {
  report.Rule(kBlockWidth);
  report.OutPrint("\n");
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("%s\n", outcome);
}

void RequirePoints(const Subject& subject, int least) {
  const int n = Count(subject.curve.s);
  if (n < least) FatalError(kTooFewPoints, subject.d, subject.c, n);
}

// Values must run parallel to the curve's points, as the index of the bad value picks the s for
// the message.
void RequireFinite(const Subject& subject, const char* what, Values values) {
  for (int k = 0; k < Count(values); ++k) {
    if (std::isfinite(values[k])) continue;
    FatalError("Bgl> (%d-%d): The %s is not finite at s=%f.", subject.d, subject.c, what, subject.curve.s[k]);
  }
}

// BglLine divides by the line, and in SectorPass a zero would mean a background of exactly -1,
// that is, no intensity at all.
void RequireNonzero(const Subject& subject, Values line) {
  for (const double value : line) {
    if (subject.shown) subject.report.ShowCoolChar();
    if (value == 0) FatalError("Zero background line!");
  }
}

void RequireDegree(const Subject& subject, int degree, int largest) {
  if (degree >= 0 && degree <= largest) return;
  FatalError("Bgl> (%d-%d): Polynom power %d is not from 0 to %d.", subject.d, subject.c, degree, largest);
}

// The limit is the number of inflection points asked for, not a degree. The point count is checked
// here again, since BglLine itself lets three points through.
SmoothedCurve Smooth(const Subject& subject, Values y, int limit) {
  RequirePoints(subject, kMinSplinePoints);
  return spline_approx(subject.report, subject.curve.s, y, {}, limit, subject.shown);
}

void PrintMethod(const Subject& subject, const char* line, const char* method) {
  subject.report.OutPrint("%s", line);
  subject.report.OutPrint("  %s approximation: \n", method);
  subject.report.OutPrint("  (%d-%d) curve \n", subject.d, subject.c);
}

void PrintSplineMethod(const Subject& subject, const char* line, int inflections, int limit) {
  PrintMethod(subject, line, "Cubic spline");
  subject.report.OutPrint("  Number of inflection points: %d   (%d points requested). \n", inflections,
                          limit);
}

// The multiplicative line

constexpr char kMultiplicativeLine[] = "  Multiplicative background line.";

void PrintPolynomMethod(const Subject& subject, const char* method, int degree) {
  PrintMethod(subject, kMultiplicativeLine, method);
  subject.report.OutPrint("  Polynom power: %d. \n", degree);
}

// The debug listing ignores the quiet mode, so it also appears when ISpline calls BglLine.
std::vector<double> SplineLine(const Subject& subject, const Settings& settings, Values y, int limit) {
  if (settings.debug > 1) {
    subject.report.OutPrint("  Non-smoothed background:\n");
    for (int k = 0; k < Count(y); ++k) subject.report.OutPrint("%f  %f \n", subject.curve.s[k], y[k]);
  }
  const SmoothedCurve line = Smooth(subject, y, limit);
  if (subject.shown) PrintSplineMethod(subject, kMultiplicativeLine, line.inflections, limit);
  return line.y;
}

void PrintPolynomial(Report& report, const LinearFit& fit) {
  report.OutPrint("  a");
  // Power 0 is the bare a, so three coefficients print as a+ b*s^1+ c*s^2.
  for (int power = 1; power < Count(fit.a); ++power) report.OutPrint("+ %c*s^%d", 'a' + power, power);
  report.OutPrint(" \n");
  for (int power = 0; power < Count(fit.a); ++power) {
    report.OutPrint("  %c = % f \n", 'a' + power, fit.a[power]);
  }
  report.OutPrint(" \n");
  report.OutPrint("  X^2 = %f \n", fit.chisq);
}

/// The fit is made in s divided by its largest value. The powers of s itself differ so much in size that
/// svdfit would drop the constant term from degree 4 on.
LinearFit FitPolynomial(Values s, Values y, int degree) {
  // The last s is the largest because the points ascend. It must not be zero, being a divisor here
  // and below.
  const double unit = s.back();
  LinearFit fit = svdfit(s, y, {}, degree + 1,
                         [&](double x, std::span<double> values) { basis_power(x / unit, values); });
  // Turns the coefficients back into those of s: with a largest s of 20, a fitted 8 for the square
  // becomes 8 / 400 = 0.02. The constant term needs no change, so the loop starts at 1.
  for (int power = 1; power <= degree; ++power) fit.a[power] /= std::pow(unit, power);
  return fit;
}

std::vector<double> PolynomLine(const Subject& subject, Values y, int degree) {
  RequireDegree(subject, degree, kMaxPolynomDegree);
  const LinearFit fit = FitPolynomial(subject.curve.s, y, degree);
  if (subject.shown) {
    PrintPolynomMethod(subject, "Simple polynom", degree);
    PrintPolynomial(subject.report, fit);
  }
  // The coefficients already refer to s itself, so the points go in undivided.
  std::vector<double> line;
  for (const double s : subject.curve.s) line.push_back(polynomial(fit.a, s));
  return line;
}

std::vector<double> ChebyshevLine(const Subject& subject, Values y, int degree) {
  RequireDegree(subject, degree, kMaxChebyshevDegree);
  const Values points = subject.curve.s;
  // The series asks for values between the measured points, which this spline supplies. It follows
  // the noise; the smoothing comes from cutting the series off after degree + 1 terms.
  const CubicSpline rough = spline_prepare(points, y);
  const auto BglChebIntegrand = [&](double s) { return splint_ran(rough, s); };
  const std::vector<double> series = cheb_coeffs(points.front(), points.back(), degree + 1, BglChebIntegrand);
  if (subject.shown) PrintPolynomMethod(subject, "Chebyshev polynom", degree);
  std::vector<double> line;
  for (const double s : points) line.push_back(chebev(points.front(), points.back(), series, s));
  return line;
}

/// What the background would be if the theory were exact and the curve free of noise.
std::vector<double> RoughBackground(const IntCurve& curve) {
  std::vector<double> y(curve.s.size());
  for (int k = 0; k < Count(y); ++k) {
    // Solves I = B (1 + Scale sMth / s) for B. With I = 110, s = 10, Scale = 1 and sMth = 1 this
    // is 1100 / 11 = 100. A vanishing denominator is left to the finiteness check in BglLine.
    y[k] = curve.I[k] * curve.s[k] / (curve.s[k] + curve.Scale * curve.sMth[k]);
  }
  return y;
}

// The order means the degree for both kinds of polynomial, but the allowed number of inflection
// points for the spline, which is also the fallback for any other type.
std::vector<double> SmoothBackground(const Subject& subject, const Settings& settings, Values y, int order) {
  if (settings.GedBglApproxType == BglApprox::Polynom) return PolynomLine(subject, y, order);
  if (settings.GedBglApproxType == BglApprox::ChebPolynom) return ChebyshevLine(subject, y, order);
  return SplineLine(subject, settings, y, order);
}

// The line with the sector function

/// s I / (sector Iat), which is the scale times s (1 + background) + sM(s).
std::vector<double> ReduceIntensity(const Subject& subject, const SectorFunction& sector) {
  IntCurve& curve = subject.curve;
  std::vector<double> reduced(curve.s.size());
  for (int k = 0; k < Count(reduced); ++k) {
    // Kept in the curve as well as used here. It is stored by index, so the curve's sector array
    // must already be as long as s.
    curve.sector[k] = SecValue(sector, SectorRadius(curve, curve.s[k]), SectorKind::Total);
    reduced[k] = curve.I[k] * curve.s[k] / (curve.sector[k] * curve.Iat[k]);
  }
  // The sector function is checked first: a bad value in it would spoil the reduced intensity too,
  // and the message should name the cause.
  RequireFinite(subject, "sector function", curve.sector);
  RequireFinite(subject, "reduced intensity", reduced);
  return reduced;
}

/// The background for the present scale, then the scale for that background. Gives the inflection points.
int SectorPass(const Subject& subject, const std::vector<double>& reduced, int limit) {
  IntCurve& curve = subject.curve;
  std::vector<double> y = reduced;
  // Taking off the scaled theory leaves the scale times s (1 + background), the only part that
  // should be smooth.
  add_scaled(y, -curve.Scale, curve.sMth);
  const SmoothedCurve line = Smooth(subject, y, limit);
  RequireNonzero(subject, line.y);
  for (int k = 0; k < Count(y); ++k) {
    // Inverts that product: a line of 22 at s = 10 with a scale of 2 gives 22 / 20 - 1 = 0.1. It
    // has to use the scale that went into the line, so the new fit comes after the loop.
    curve.background[k] = line.y[k] / (curve.s[k] * curve.Scale) - 1;
    // Still carries the scale, unlike the final sM(s); BglSector divides it out after the last
    // pass.
    curve.sMexp[k] = reduced[k] - line.y[k];
  }
  RequireFinite(subject, "background", curve.background);
  IntScaleFit(curve);
  return line.inflections;
}

// The improvement of a line

constexpr double kFirstLevel = 100;
// Compared with the width of the bracket, so it is absolute and not relative to the level.
constexpr double kLevelTolerance = 1e-5;
// Applies to the doubling and to the bisection separately.
constexpr int kMaxLevelSteps = 100;

/// The course of the search for the lowest smoothing level that is smooth enough.
struct LevelSearch {
  double beta = kFirstLevel;  // the first level that was smooth enough
  // Upper has always passed the test once bisection begins; lower is 0 or a level that failed.
  double lower = 0, upper = 0;
  double gamma = 0;  // the last level tried
};

/// Doubles the level, then bisects. Nothing if either does not end.
std::optional<LevelSearch> SearchLevel(const std::function<bool(double level)>& smoothEnough) {
  LevelSearch search;
  // The levels tried are 100, 200, 400 and so on, and the hundredth failure gives up.
  for (int step = 1; !smoothEnough(search.beta); ++step) {
    if (step == kMaxLevelSteps) return std::nullopt;
    search.beta *= 2;
  }
  search.upper = search.beta;
  // From a first level of 100 the bracket 0..100 takes 24 halvings to fall below the tolerance.
  // Near a level of 1e12 neighbouring doubles lie about 1e-4 apart, so the bracket cannot get that
  // narrow and only the step limit ends the loop.
  for (int step = 0; search.upper - search.lower >= kLevelTolerance; ++step) {
    if (step == kMaxLevelSteps) return std::nullopt;
    search.gamma = (search.lower + search.upper) * 0.5;
    (smoothEnough(search.gamma) ? search.upper : search.lower) = search.gamma;
  }
  return search;
}

/// The standard deviations of the points, from their weights. A point that robust reweighting has cast out
/// has no say in the spline. The level is searched to a fixed tolerance in the squared unit of the standard
/// deviations, so they are taken relative to that of the median weight: weights in any unit of the
/// intensities then give the same levels, the same count of inflections and the same line.
std::vector<double> Sigmas(Values weights) {
  std::vector<double> positive;
  for (const double weight : weights) {
    if (weight > 0) positive.push_back(weight);
  }
  // Stands unused if no weight is positive, since every point then gets the huge deviation.
  double median = 1;
  if (!positive.empty()) {
    const auto middle = positive.begin() + Count(positive) / 2;
    // Reorders only the copy, so the deviations below stay in the order of the points. For an even
    // count this picks the upper of the two middle weights.
    std::ranges::nth_element(positive, middle);
    median = *middle;
  }
  std::vector<double> sigmas;
  // Weights 1, 4 and 9 have the median 4 and give 2, 1 and 2/3. The test also keeps a zero weight
  // out of the division.
  for (const double weight : weights) sigmas.push_back(weight > 0 ? std::sqrt(median / weight) : 1e30);
  return sigmas;
}

void PrintLevelSearch(const Subject& subject, const LevelSearch& search, int inflections) {
  Report& report = subject.report;
  report.OutPrint("ISpline>  L = %d  (%d-%d curve) \n", inflections, subject.d, subject.c);
  report.OutPrint("ISpline>  Beta  = %f \n", search.beta);
  report.OutPrint("ISpline>  Dmax  = % 2.20f Dmin    = % 2.20f \n", search.upper, search.lower);
  report.OutPrint("ISpline>  Gamma = % 2.20f Epsilon = % 2.20f \n", search.gamma, kLevelTolerance);
  report.OutPrint("\n");
}

/// False if no spline of the residual is smooth enough.
bool RemoveSmoothResidual(const Subject& subject, int limit) {
  RequirePoints(subject, kMinSplinePoints);
  IntCurve& curve = subject.curve;
  std::vector<double> residual = curve.sMexp;
  // What remains after the scaled theory should be noise; a smooth part in it is taken for
  // background that the first line missed.
  add_scaled(residual, -curve.Scale, curve.sMth);
  const std::vector<double> sigmas = Sigmas(curve.weight);
  const auto fit = [&](double level) {
    // The search may need many fits, so a pause can take hold before each of them.
    PausePoint();
    return Spline(subject.report, curve.s, residual, sigmas, level);
  };
  const auto search =
      SearchLevel([&](double level) { return count_inflections(curve.s, fit(level)) <= limit; });
  // Nothing has been written to the curve up to here, so it stays as BglLine left it.
  if (!search) return false;
  // Fitted again at the upper end, which is known to pass; the last level tried may have been one
  // that failed.
  const SmoothingSpline spline = fit(search->upper);
  PrintLevelSearch(subject, *search, count_inflections(curve.s, spline));
  // Only sM(s) is corrected. The stored background remains the line from BglLine.
  add_scaled(curve.sMexp, -1, with_straight_ends(curve.s, spline.a));
  RequireFinite(subject, "experimental sM(s)", curve.sMexp);
  return true;
}

}  // namespace

void BglLine(Report& report, const Settings& settings, IntCurve& curve, CurveRef ref, int order,
             BglOutput output) {
  const Subject subject = MakeSubject(report, curve, ref, output);
  // Stands before the block is opened, so too short a curve leaves no half-printed frame in the
  // report.
  RequirePoints(subject, kMinPoints);
  if (subject.shown) {
    OpenSmoothingBlock(subject,
                       "MultBglMultBglMultBglMultBglMultBglMultBglMultBglMultBglMultBglMultBglMultBglM");
  }
  const std::vector<double> rough = RoughBackground(curve);
  RequireFinite(subject, "non-smoothed background", rough);
  curve.background = SmoothBackground(subject, settings, rough, order);
  RequireNonzero(subject, curve.background);
  for (int k = 0; k < Count(curve.s); ++k) {
    // Inverts the model behind the rough background: I = 110 over a line of 100 at s = 10 gives 10
    // * 10 / 100 = 1. The scale is not divided out, so the result compares with Scale times the
    // theory.
    curve.sMexp[k] = (curve.I[k] - curve.background[k]) * curve.s[k] / curve.background[k];
  }
  RequireFinite(subject, "experimental sM(s)", curve.sMexp);
  if (subject.shown) CloseBlock(report);
}

void ISpline(Report& report, const Settings& settings, IntCurve& curve, CurveRef ref, int order) {
  const Subject subject = MakeSubject(report, curve, ref, BglOutput::Shown);
  OpenBlock(report, Format("Smooth/Improve background for %d distance %d curve....", subject.d, subject.c), 2,
            "SmoothImproveSplineSmoothImproveSplineSmoothImproveSplineSmoothImproveSplineSm");
  report.OutPrint("ISpline> (%d-%d curve) \n", subject.d, subject.c);
  // Must come first, because the residual is formed from the sM(s) it sets. Quiet, as the block is
  // already open.
  BglLine(report, settings, curve, ref, order, BglOutput::Quiet);
  // The order shapes the first line, while this separate limit from the settings bounds the
  // inflections of the residual's spline.
  if (RemoveSmoothResidual(subject, settings.Nibgl)) return CloseBlock(report);
  report.OutPrint("   Warning! Cyclic redundancy detected. Do not use this line!\n");
  report.OutPrint("   Ignoring this command. \n");
  CloseBlock(report, "Err");
}

// Reports only the first obstacle found and returns false instead of ending the job, so a caller
// can ask beforehand and go on without this curve.
bool BglSectorReady(Report& report, const SectorFunction& sector, const IntCurve& curve, CurveRef ref) {
  const int d = ref.dist + 1, c = ref.curve + 1;
  if (Count(curve.s) < kMinSplinePoints) {
    report.OutPrint(kTooFewPoints, d, c, Count(curve.s));
  } else if (!SecReady(sector)) {
    report.OutPrint("Sector data is not ready!\n");
  } else if (curve.NtoP <= 0) {
    report.OutPrint("(%d-%d): Nozzle-to-plate distance is not initialized.\n", d, c);
  } else if (curve.Lambda <= 0) {
    report.OutPrint("(%d-%d): Lambda is not initialized.\n", d, c);
  } else {
    return true;
  }
  return false;
}

void BglSector(Report& report, const SectorFunction& sector, IntCurve& curve, CurveRef ref, int limit,
               BglOutput output) {
  // On refusal the curve is untouched, and the reason is printed even in quiet mode.
  if (!BglSectorReady(report, sector, curve, ref)) return;
  const Subject subject = MakeSubject(report, curve, ref, output);
  if (subject.shown) {
    OpenSmoothingBlock(subject,
                       "SectorSplineBglSectorSplineBglSectorSplineBglSectorSplineBglSectorSplineBglSec");
  }
  // Does not depend on the scale or the background, so one computation serves all passes.
  const std::vector<double> reduced = ReduceIntensity(subject, sector);
  int inflections = 0;
  // The first pass starts from the scale the curve came with. The number of passes is fixed, with
  // no test for convergence, and the inflections reported are those of the last.
  for (int pass = 0; pass < kSectorPasses; ++pass) inflections = SectorPass(subject, reduced, limit);
  // The fitted scale moves into t and sM(s) is divided by it, which puts the curve on the scale of
  // the theory: with t = 2, a value of 3 becomes 1.5. Scale must become 1 along with this, or the
  // factor would count twice.
  curve.t = curve.Scale;
  curve.Scale = 1;
  for (double& sM : curve.sMexp) sM /= curve.t;
  RequireFinite(subject, "experimental sM(s)", curve.sMexp);
  if (!subject.shown) return;
  PrintSplineMethod(subject, "  Background line using sector function.\n", inflections, limit);
  report.OutPrint("  t=%f \n", curve.t);
  CloseBlock(report);
}

}  // namespace gado
