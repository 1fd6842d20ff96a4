/*
 * Builds matrices of the size of the image in sequence: s from the plate geometry, sM(s) from s,
 * and the surface from both and the density table. The table, s and sM(s) are stored in the image
 * record and computed only while they are empty there, whereas the surface is worked out anew on
 * each call. Values pass through RequireNumbers, so that a bad wavelength or model ends the job
 * before the surface is written.
 */
#include "experiment/images/background_surface.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "base/pause.h"
#include "diffraction/sms_theory.h"
#include "experiment/images/plate_geometry.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/tiff_writer.h"

namespace gado {
namespace {

/// At the very centre s / (s + sM) would be 0 / 0; at this s (1/Angstrom) it has its limit.
constexpr double kSmallestS = 1e-7;

/// Far above any sM(s) or density, and far enough below the largest double to be scaled into a picture.
constexpr double kLargestValue = 1e30;

Matrix PixelMatrix(const Pic& pic) { return Matrix(0, pic.ImageLength - 1, 0, pic.ImageWidth - 1); }

void RequireNumbers(const Matrix& matrix, const char* what, const Pic& pic) {
  // A comparison with NaN is false, so this one test rejects NaN as well as infinite and huge
  // values.
  if (std::ranges::all_of(matrix.values(), [](double value) { return std::abs(value) < kLargestValue; })) {
    return;
  }
  FatalError("The %s of %s cannot be computed. Check IntLambda and the model. \n", what,
             pic.FileName.c_str());
}

/// The s of every pixel.
Matrix ImgPixelGeom(Pic& pic) {
  const PixelScale scale = ScaleOf(pic);
  RequireNozzleDistance(pic);
  // The loop below dereferences CentreXmm and CentreYmm, so the centre has to be derived first.
  DeriveCentre(pic, scale, pic.Xc, pic.Yc);
  Matrix s = PixelMatrix(pic);
  for (int row = 0; row < s.rows(); ++row) {
    PausePoint();
    for (int column = 0; column < s.cols(); ++column) {
      const double radius = std::hypot(scale.X(column) - *pic.CentreXmm, scale.Y(row) - *pic.CentreYmm);
      s(row, column) = std::max(RadiusToS(pic, radius), kSmallestS);
    }
  }
  RequireNumbers(s, "scattering variable", pic);
  return s;
}

/// The sM(s) of the mixture at every pixel.
Matrix ImgCalcSms(Report& report, Molecules& molecules, const Pic& pic) {
  Matrix sms = PixelMatrix(pic);
  if (molecules.empty()) {
    report.OutPrint(" WARNING! No molecules for sM(s) calc.\n");
    return sms;
  }
  SmsUpdateTerms(report, molecules);
  for (int row = 0; row < sms.rows(); ++row) {
    PausePoint();
    // A whole row goes into one call, which suits the spline route better than single pixels
    // would.
    std::ranges::copy(SmsMixtureSpline(pic.WorkS.row(row), molecules), sms.row(row).begin());
  }
  RequireNumbers(sms, "sM(s)", pic);
  return sms;
}

Matrix Surface(const Pic& pic) {
  Matrix surface = PixelMatrix(pic);
  for (int row = 0; row < surface.rows(); ++row) {
    for (int column = 0; column < surface.cols(); ++column) {
      const double s = pic.WorkS(row, column);
      // The pixel value itself is the index into the table. For a density of 0.8 at s = 10 with sM
      // = 0.5 the result is 0.8 * 10 / 10.5 = 0.762; where sM is 0 the density stays as it is.
      surface(row, column) = pic.Density[(*pic.Pixels)(row, column)] * s / (s + pic.WorkSms(row, column));
    }
  }
  RequireNumbers(surface, "background surface", pic);
  return surface;
}

}  // namespace

void ImgBglSurface(Report& report, const WedgeCalib& calib, Molecules& molecules, Pic& pic) {
  constexpr int kIndent = 2;
  const Stopwatch watch;
  report.Screen("Background surface of %s...", pic.FileName.c_str());
  report.OutPrint("Background surface of %s.\n", pic.FileName.c_str());
  Raster& image = TiffReadDataTimed(report, pic, kIndent);
  if (pic.Density.empty()) {
    // The largest value has no finite density.
    std::ranges::replace(image.All(), image.MaxValue(), image.MaxValue() - 1);
    pic.Density = DensityTable(report, calib, image.MaxValue(), kIndent);
  }
  // WorkS stands for both matrices: while it is filled, neither is computed again. It must be
  // assigned before ImgCalcSms, which reads s from the image record.
  if (pic.WorkS.empty()) {
    pic.WorkS = ImgPixelGeom(pic);
    pic.WorkSms = ImgCalcSms(report, molecules, pic);
    TiffWriteMatrix(report, pic.WorkSms, "sms_test.tif");
  }
  const Matrix surface = Surface(pic);
  TiffWriteMatrix(report, surface, "bgl_test.tif");
  PrnMatrix(report, surface);
  ReportOk(report, watch);
}

}  // namespace gado
