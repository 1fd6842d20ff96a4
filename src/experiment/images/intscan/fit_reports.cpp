/*
 * Prints the outcome of a finished fit from its model and its covariance matrix, without changing
 * either. The functions share one numbering of the parameters, from 1: Xc, Yc, Xs, Ys, then the
 * knots of the background, and after the first BorderCount() of them the intensities of the curve.
 * Errors and correlations are looked up by these numbers, so a change of the order in the
 * equations must be followed here. The table of the curve and its picture use the same abscissa
 * and the same intensities, whereas its errors and correlations come from the covariance matrix.
 */
#include "experiment/images/intscan/fit_reports.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/powers.h"
#include "experiment/images/intscan/fit_pictures.h"
#include "experiment/images/tiff_writer.h"
#include "refinement/covariance.h"

namespace gado {
namespace {

constexpr int kMatrixRuleLength = 65;
constexpr int kCentreRuleLength = 35;
constexpr int kIntensityRuleLength = 41;

/// The errors of a centre whose x is this parameter.
PlatePoint ErrorsFrom(const ImageFit& fit, int parameter) {
  // The y of a centre is the parameter right after its x, so 1 stands for the diffraction centre
  // and 3 for the sector centre.
  return {StandardDeviation(fit.covariance, parameter), StandardDeviation(fit.covariance, parameter + 1)};
}

// The pixel is passed in beside the place because the fit keeps its own pixel for the diffraction
// centre. Whole pixels drop the fraction, so the line in mm is the precise one.
void PrnCentre(Report& report, const char* name, const PixelScale& scale, PlatePoint place, Corner pixel,
               PlatePoint error) {
  const Corner pixelError = scale.WholePixels(error);
  report.OutPrint("  %s, mm: (%f,%f)  error: (%1.4e,%1.4e) \n", name, place.x, place.y, error.x, error.y);
  report.OutPrint("  %s, pixels: (%d,%d)  error: (%d,%d) \n", name, pixel.x, pixel.y, pixelError.x,
                  pixelError.y);
}

/// The error of the distance between the two centres, from their covariance: the two move much together,
/// and taken for independent their errors would add up to more than twice the scatter of the distance.
/// Where they coincide it is the mean over all directions.
void PrnMisalignment(Report& report, const PlateModel& model, const Matrix& covariance) {
  const double d = Distance(model.centre, model.sectorCentre);
  // Of the two components of the distance, with (Xc, Yc, Xs, Ys) the parameters 1 to 4.
  const auto covarianceOf = [&covariance](int a, int b) {
    // For a = b = 1 this is var(Xc) - 2 cov(Xc, Xs) + var(Xs). With variances of 4 and a
    // covariance of 3 it gives 2, where independent centres would give 8.
    return covariance(a, b) - covariance(a, b + 2) - covariance(a + 2, b) + covariance(a + 2, b + 2);
  };
  // These two make the unit vector from the sector centre to the diffraction centre; where the
  // centres coincide there is no direction, and the division must not take place.
  const double alongX = d > 0 ? (model.centre.x - model.sectorCentre.x) / d : 0;
  const double alongY = d > 0 ? (model.centre.y - model.sectorCentre.y) / d : 0;
  // The variance of the difference projected on that direction. If the centres differ in x alone,
  // alongX is 1 or -1, alongY is 0, and only covarianceOf(1, 1) remains.
  const double variance = d > 0 ? Square(alongX) * covarianceOf(1, 1) + Square(alongY) * covarianceOf(2, 2) +
                                      2 * alongX * alongY * covarianceOf(1, 2)
                                : (covarianceOf(1, 1) + covarianceOf(2, 2)) / 2;
  // Rounding can leave a variance that should be 0 slightly negative, and its square root would be
  // NaN.
  report.OutPrint("  Misalignment, mm: %f  error, mm: %1.4e \n", d, std::sqrt(std::max(variance, 0.0)));
}

void PrnCentreCorrelations(Report& report, const Matrix& covariance) {
  constexpr const char* kNames[] = {"Xc", "Yc", "Xs", "Ys"};
  report.OutPrint("  \n");
  report.OutPrint("  Xc,Yc,Xs,Ys correlations:\n");
  report.Rule(kCentreRuleLength, "", '-', "   ");
  report.OutPrint("         Xc      Yc      Xs      Ys  \n");
  report.OutPrint("  -----------------------------------");
  for (int row = 1; row <= Count(kNames); ++row) {
    report.OutPrint("\n  ");
    report.OutPrint("%s ", kNames[row - 1]);
    for (int column = 1; column <= row; ++column) {
      // Only the lower triangle is printed. The diagonal is 1 by definition and is not looked up,
      // and a correlation that does not exist appears as 0.
      report.OutPrint("% 2.4f", column == row ? 1 : Correlation(covariance, row, column).value_or(0));
    }
  }
  report.OutPrint("  \n");
  report.Rule(kCentreRuleLength, "\n", '-', "   ");
}

/// A flat plate lies farther from the nozzle at its rim and meets the electrons at a slant. The factor
/// sec^3 of the scattering angle makes of its density the intensity on a sphere.
std::vector<double> PrintedIntensity(Report& report, const Settings& settings, const Pic& pic,
                                     const PlateModel& model) {
  // A copy, so that the factor reaches only what is printed and drawn, and the model keeps the
  // fitted values.
  std::vector<double> intensity = model.Intensity;
  if (settings.ImgPrintBlc) {
    report.OutPrint(" The intensity will be printed as is.\n");
  } else if (model.grid.GridS.empty()) {
    report.OutPrint(" Warning! Nozzle-to-Plate distance is not configured,\n");
    report.OutPrint("          so intensity curve will be printed as is.\n");
  } else {
    report.OutPrint(" The intensity will be multiplied by sec(Teta)^3\n");
    for (int k = 0; k < Count(intensity); ++k) {
      // Dividing by the cube of the cosine multiplies by sec^3: an angle of 60 degrees, with a
      // cosine of 0.5, would raise the intensity 8 times. The angle is computed from s, which is
      // why an empty GridS is dealt with first.
      intensity[k] /= Cube(std::cos(ScatteringAngle(pic, model.grid.GridS[k])));
    }
  }
  return intensity;
}

// Cuts out the last K rows and columns, renumbered from 1. With B = 4 and K = 3, row 1 of the
// result is row 5 of the whole matrix from column 5 to 7.
Matrix IntensityCov(const ImageFit& fit) {
  const int B = fit.model.BorderCount(), K = fit.model.GridCount();
  Matrix covariance(1, K, 1, K);
  for (int k = 1; k <= K; ++k) {
    std::ranges::copy(fit.covariance.row(B + k).subspan(B), covariance.row(k).begin());
  }
  return covariance;
}

/// The end points also answer for the pixels beyond them, which makes their own errors too small. They get
/// the straight line through those of their two neighbours, unless that has fallen below 0.
std::vector<double> CurveErrors(const ImageFit& fit) {
  const std::vector<double>& R = fit.model.grid.GridR;
  const int K = Count(R);
  // Points are counted from 0 and parameters from 1, hence the added 1.
  const auto own = [&](int k) { return StandardDeviation(fit.covariance, fit.model.BorderCount() + 1 + k); };
  const auto extended = [&](int end, int next, int far) {
    // With radii 1, 2, 3 and neighbours' errors 0.5 and 0.4, the first point gets 0.5 + 0.1 = 0.6.
    // With 0.1 and 0.3 the line would give -0.1, and the point keeps its own error.
    const double error = own(next) + (own(next) - own(far)) / (R[next] - R[far]) * (R[end] - R[next]);
    return error >= 0 ? error : own(end);
  };
  std::vector<double> errors(K);
  for (int k = 0; k < K; ++k) errors[k] = own(k);
  // Both ends read the errors from the covariance matrix, not from the list being changed, so
  // their order does not matter even with three points, where each end is the other's far
  // neighbour. Fewer than three would reach outside the grid.
  errors.front() = extended(0, 1, 2);
  errors.back() = extended(K - 1, K - 2, K - 3);
  return errors;
}

void PrnCurveCorrelations(Report& report, const Matrix& covariance) {
  struct Entry {
    double value;
    int row = 0, column = 0;
  };
  // Both start values lie outside -1 to 1, so the first correlation replaces them. The loops leave
  // out the diagonal, whose 1 would always be the largest.
  Entry largest = {-1e30}, smallest = {1e30};
  for (int row = 2; row <= covariance.rows(); ++row) {
    for (int column = 1; column < row; ++column) {
      const Entry entry = {Correlation(covariance, row, column).value_or(0), row, column};
      if (entry.value > largest.value) largest = entry;
      if (entry.value < smallest.value) smallest = entry;
    }
  }
  report.OutPrint("Intensity points correlations matrix: \n");
  report.Rule(kMatrixRuleLength);
  PrnCorrelations(report, covariance);
  report.OutPrint("Maximal corr.: % f for [%d,%d] \n", largest.value, largest.row, largest.column);
  report.OutPrint("Minimal corr.: % f for [%d,%d] \n", smallest.value, smallest.row, smallest.column);
  report.Rule(kMatrixRuleLength);
}

}  // namespace

// An intensity k stands at BorderCount() + k in this matrix, but at k in the one that
// PrnCurveCorrelations prints.
void IntPrintAllCorrs(Report& report, const ImageFit& fit) {
  report.OutPrint("\n");
  report.OutPrint("Correlations matrix: \n");
  report.Rule(kMatrixRuleLength);
  const int missing = PrnCorrelations(report, fit.covariance);
  report.OutPrint("%d infinity correlations. \n", missing);
  report.Rule(kMatrixRuleLength);
}

void IntPrintConv(Report& report, const ImageFit& fit) {
  // The rows follow the order of fit.measures. Another measure needs another row here, as the
  // array would otherwise end in a null format.
  constexpr const char* kRows[kImageMeasures] = {
      "IntVecNorm  %-13s  %-13s     %s \n", "CenVecNorm  %-13s  %-13s     %s \n",
      "SecVecNorm  %-13s  %-13s     %s \n", "BglVecNorm  %-13s  %-13s     %s \n"};
  PrnStopReason(report, fit.stopReason);
  report.OutPrint("Item                 Value        Threshold   Converged? \n");
  for (int m = 0; m < kImageMeasures; ++m) PrnConvergenceRow(report, kRows[m], fit.measures[m], 10);
}

void IntPrintCentres(Report& report, const ImageFit& fit) {
  const PlateModel& model = fit.model;
  const PlatePoint error = ErrorsFrom(fit, 1), sectorError = ErrorsFrom(fit, 3);
  report.OutPrint("  \n");
  report.OutPrint("  Total X^2: %1.10f \n", fit.X2Best);
  report.OutPrint("  R-factor: %1.10f \n", fit.TotalRf);
  report.OutPrint("  Points removed: %ld \n", fit.Removed);
  PrnCentre(report, "Center", fit.scale, model.centre, fit.centrePixel, error);
  PrnCentre(report, "Sector", fit.scale, model.sectorCentre, fit.scale.WholePixels(model.sectorCentre),
            sectorError);
  // Unless the sector centre is varied, the equations give it no derivatives of its own, so there
  // is no fitted distance whose error could be stated.
  if (fit.VarMask.sectorCentre) PrnMisalignment(report, model, fit.covariance);
  PrnCentreCorrelations(report, fit.covariance);
}

void IntPrintCurve(Report& report, const Settings& settings, const Pic& pic, const ImageFit& fit) {
  const CurveGrid& grid = fit.model.grid;
  // Without a nozzle distance there is no s to print against, whatever the settings ask.
  const bool againstR = settings.ImgPrintIntR || grid.GridS.empty();
  const std::vector<double>& x = againstR ? grid.GridR : grid.GridS;
  // Called before the table is begun, as it prints a message of its own on how the intensity is
  // treated.
  const std::vector<double> intensity = PrintedIntensity(report, settings, pic, fit.model);
  const std::vector<double> errors = CurveErrors(fit);
  if (settings.WriteCurveImg) TiffCurve(report, x, intensity, DerivedFileName("curve_", pic));

  report.OutPrint(" \n");
  report.OutPrint(" Intensity>\n");
  report.Rule(kIntensityRuleLength, "", '-', "  ");
  report.OutPrint(againstR ? "    R, mm     |  Intensity  |    Error    \n"
                           : "  S, A^(-1)   |  Intensity  |    Error    \n");
  report.Rule(kIntensityRuleLength, "", '-', "  ");
  for (int k = 0; k < Count(x); ++k) {
    report.OutPrint("%12s %12s %12s\n", FmtNumberShort(x[k], 8).c_str(),
                    FmtNumberShort(intensity[k], 8).c_str(), FmtNumberShort(errors[k], 8).c_str());
  }
  report.Rule(kIntensityRuleLength, "\n", '-', "  ");
  // The factor sec^3 needs no place in this covariance, as scaling each point by a positive number
  // leaves the correlations unchanged.
  if (settings.ImgPrintIntCorrs) PrnCurveCorrelations(report, IntensityCov(fit));
}

}  // namespace gado
