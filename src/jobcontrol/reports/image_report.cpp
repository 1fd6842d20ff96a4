/*
 * Describes the images of the job in its report. PrintImgInfo goes through them in order and has
 * PrintTags write the properties of each, then adds strips and pixels as the debug level grows.
 * The pixels are fetched with TiffReadData at the moment they are printed. The tags come before
 * that call, so they show the image as it was before it.
 */
#include "jobcontrol/reports/image_report.h"

#include "base/count.h"
#include "base/pause.h"
#include "experiment/images/tiff_reader.h"

namespace gado {
namespace {

// A unit that is none of the three writes no line at all.
void PrintUnit(Report& report, LengthUnit unit) {
  if (unit == LengthUnit::None) report.Write("      ResolutionUnit: None \n");
  if (unit == LengthUnit::Inch) report.Write("      ResolutionUnit: Inch \n");
  if (unit == LengthUnit::Centimetre) report.Write("      ResolutionUnit: Centimeter \n");
}

void PrintTags(Report& report, const Pic& pic) {
  // Once its pixels have been read, an image is shown as they are held.
  const Photometric photometric = pic.everLoaded ? Photometric::WhiteIsZero : pic.PhotoInterpretation;
  const auto& bits = pic.BitsPerSample;
  report.Write("      File: %s \n", pic.FileName.c_str());
  report.Write("      Image name: Pic%d  \n", pic.PicNo);
  report.Write("      Tiff type: %s  \n", pic.ByteOrder == Endianness::Intel ? "Intel" : "Motorola");
  report.Write("      SamplesPerPixel: %d \n", pic.SamplesPerPixel);
  // Three entries are written whatever SamplesPerPixel says, so BitsPerSample must always hold
  // three.
  report.Write("      BitsPerSample: %d,%d,%d \n", bits[0], bits[1], bits[2]);
  report.Write("      Compression: %d \n", pic.Compression);
  report.Write("      InUse: Yes \n");
  report.Write("      Dimensions: %d X %d \n", pic.ImageWidth, pic.ImageLength);
  report.Write("      PhotoInterpretation: %d \n", static_cast<int>(photometric));
  report.Write("      PlanarConfiguration: %d \n", pic.PlanarConfiguration);
  PrintUnit(report, pic.ResolutionUnit);
  report.Write("      XResolution (horizontal): %f \n", pic.XResolution);
  report.Write("      YResolution (vertical): %f \n", pic.YResolution);
  report.Write("      StripsPerImage: %d \n", Count(pic.strips));
  report.Write("      Image center (pixels): (%d;%d) \n", pic.Xc, pic.Yc);
  report.Write("      Fog value: %f \n", pic.fog);
}

void PrintStrips(Report& report, const std::vector<Strip>& strips) {
  for (int k = 0; k < Count(strips); ++k) {
    // Strips are numbered from 1 in the report, while the list starts at 0.
    report.Write("       StripOffset%d = %u  [%u bytes] \n", k + 1, strips[k].offset, strips[k].byteCount);
  }
}

void PrintPixels(Report& report, const Raster& image) {
  report.Write("      Image Points: \n");
  for (int row = 0; row < image.Rows(); ++row) {
    PausePoint();
    // The line break comes before a row, not after it, so the last row is left open; the line that
    // PrintImgInfo writes after the image closes it.
    report.Write(" \n");
    for (const unsigned value : image.Row(row)) report.Write(" %3u", value);
  }
}

}  // namespace

void PrintImgInfo(Job& job, const JobString& /*line*/) {
  constexpr int kRuleLength = 42;
  Report& report = job.report;
  std::vector<Pic>& pics = job.images.pics;
  report.Write(" \n");
  report.Rule(kRuleLength, " ", '-', " PICINFO>");
  report.Write(" Images information: \n");
  // The two numbers have different sources: the files come from a counter kept with the images,
  // the images from the length of the list.
  report.Write("  Files number: %d \n", job.images.PicFileCount);
  report.Write("  Images number: %d \n", Count(pics));
  if (!pics.empty()) report.Write(" \n");
  for (int i = 0; i < Count(pics); ++i) {
    report.Write("    Image %d: \n", i + 1);
    PrintTags(report, pics[i]);
    // The levels add up: level 2 gives the tags and strips, level 3 the pixels as well.
    // TiffReadData is not called below level 3, which spares reading the pixels for a plain
    // summary.
    if (job.settings.debug > 1) PrintStrips(report, pics[i].strips);
    if (job.settings.debug > 2) PrintPixels(report, TiffReadData(report, pics[i]));
    report.Write(" \n");
  }
  report.Rule(kRuleLength, " ", '-', " PICINFO>");
}

}  // namespace gado
